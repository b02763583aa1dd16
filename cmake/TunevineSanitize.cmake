# TUNEVINE_SANITIZE=address,undefined (or any list -fsanitize= takes) builds every target of
# the project with those sanitizers; a finding ends the program with its report.
set(TUNEVINE_SANITIZE "" CACHE STRING
    "Sanitizers to build with, as -fsanitize= takes them (e.g. address,undefined); empty: none")

if(TUNEVINE_SANITIZE)
  add_compile_options(-fsanitize=${TUNEVINE_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TUNEVINE_SANITIZE})
endif()
