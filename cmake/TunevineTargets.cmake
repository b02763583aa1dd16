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

# A target that uses Qt: moc, and no silent conversion between bytes and text, so every
# path, tag text and literal says how it becomes a QString (pathToQString, displayText,
# QStringLiteral, QString::fromLatin1).
function(tunevine_qt_target target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII)
endfunction()
