# Checks that each layer of the sources includes only what it may:
#   cmake -DSOURCE_ROOT=<the src folder> [-DEXPECTED=<file>] -P CheckIncludeRules.cmake
# Without EXPECTED it fails when any include breaks a rule, listing each one. With EXPECTED it
# fails unless the breaches found are exactly the lines of that file (how the rules are tested).
#
# The targets' links stop a toolkit include in the core from building, but not an include of
# another layer's header that needs nothing linked (a plain struct, an inline function); this
# check stops those too.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "Give the source folder: -DSOURCE_ROOT=<src>")
endif()

# One rule per folder, the most specific first:
#   folder | project folders it may include | those of them it may not ("-": none) | toolkit
# The window's kit (model, view, command bindings) is the floor the window's folders stand
# on, and the window's shell (gui/app) the roof over them: includes run from app down to the
# command folders and from those down to the kit, never back up.
set(rules
    "core/|core/|-|no"
    "platform/qt/|core/ platform/|platform/scripted/|yes"
    "platform/scripted/|core/ platform/|platform/qt/|no"
    "platform/|core/ platform/|platform/qt/ platform/scripted/|no"
    "gui/kit/|core/ platform/ gui/kit/|platform/scripted/|yes"
    "gui/app/|core/ platform/ gui/|platform/scripted/|yes"
    "gui/|core/ platform/ gui/|platform/scripted/ gui/app/|yes"
    "cli/|core/ cli/|-|no")
set(project_folders core/ platform/ gui/ cli/)

# Headers of the C++ standard library (<vector>), of the system's C library (<unistd.h>,
# <sys/stat.h>), of TagLib (<taglib/mpegfile.h>) and of ICU (<unicode/uchar.h>), which every
# layer may use; Qt's own
# lower-case headers (<qglobal.h>) are the toolkit's.
set(system_header
    "^([a-z_0-9]+|(sys|arpa|netinet|linux|taglib|unicode)/[a-z_0-9]+\\.h|[a-pr-z_][a-z_0-9]*\\.h)$")
set(toolkit_header "^(Q[A-Za-z0-9_]+|Qt[A-Za-z]*/.+|q[a-z_0-9]+\\.h)$")

function(starts_with_any text prefixes out)
  set(found "")
  foreach(prefix ${prefixes})
    string(FIND "${text}" "${prefix}" at)
    if(at EQUAL 0)
      set(found "${prefix}")
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(rule_folders "")
foreach(rule ${rules})
  string(REPLACE "|" ";" fields "${rule}")
  list(GET fields 0 folder)
  list(APPEND rule_folders "${folder}")
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_ROOT}" "${SOURCE_ROOT}/*.h" "${SOURCE_ROOT}/*.cpp")
list(SORT sources)
set(breaches "")
foreach(source ${sources})
  starts_with_any("${source}" "${rule_folders}" folder)
  if(NOT folder)
    list(APPEND breaches "${source}: in no layer's folder")
    continue()
  endif()
  list(FIND rule_folders "${folder}" at)
  list(GET rules ${at} rule)
  string(REPLACE "|" ";" fields "${rule}")
  list(GET fields 1 allowed)
  list(GET fields 2 forbidden)
  list(GET fields 3 toolkit)
  separate_arguments(allowed)
  separate_arguments(forbidden)

  file(STRINGS "${SOURCE_ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      list(APPEND breaches "${source}: unreadable include line \"${line}\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    starts_with_any("${header}" "${project_folders}" project)
    if(project)
      starts_with_any("${header}" "${forbidden}" refused)
      starts_with_any("${header}" "${allowed}" permitted)
      if(refused OR NOT permitted)
        list(APPEND breaches "${source}: ${header}")
      endif()
    elseif(header MATCHES "${toolkit_header}")
      if(NOT toolkit STREQUAL "yes")
        list(APPEND breaches "${source}: ${header}")
      endif()
    elseif(NOT header MATCHES "${system_header}")
      list(APPEND breaches "${source}: ${header}")
    endif()
  endforeach()
endforeach()

if(DEFINED EXPECTED)
  file(STRINGS "${EXPECTED}" expected_breaches)
  if(NOT breaches STREQUAL expected_breaches)
    string(REPLACE ";" "\n  " found_text "${breaches}")
    string(REPLACE ";" "\n  " expected_text "${expected_breaches}")
    message(FATAL_ERROR
            "Include breaches found:\n  ${found_text}\nbut expected:\n  ${expected_text}")
  endif()
  list(LENGTH breaches count)
  message(STATUS "All ${count} expected include breaches found")
elseif(breaches)
  string(REPLACE ";" "\n  " found_text "${breaches}")
  message(FATAL_ERROR
          "Includes that break the layers' rules (core includes only core; platform no gui or "
          "cli, and only its qt/ folder Qt; cli no gui or platform; the scripted test doubles "
          "only in tests; the window's kit nothing above it, and no window folder its shell gui/app):\n  ${found_text}")
else()
  message(STATUS "Every include keeps to its layer's rules")
endif()
