# Shared settings for every target of the project.

function(tunevine_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TUNEVINE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Collects the .cpp files below a folder; new files are picked up at the next build.
function(tunevine_glob_sources out_var folder)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${folder}/*.cpp")
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()
