# Writes a man page from a program's own help, so that the two never differ.
# cmake -DPROGRAM=<path> -DNAME=<name> -DSUMMARY=<text> -DVERSION=<x.y> -DDATE=<yyyy-mm-dd>
#       -DOUTPUT=<file> [-DCOMMANDS=ON] -P WriteManPage.cmake
# With COMMANDS, the help lists the program's commands (the indented lines after
# "commands:"), and each command's own help (PROGRAM COMMAND --help) gets a section.

function(help_of out_var)
  execute_process(COMMAND ${PROGRAM} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGN} --help failed (${status})")
  endif()
  # Qt names the program by the path it was started with.
  string(REPLACE "${PROGRAM}" "${NAME}" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# The text as it stands, line for line, with roff's special characters taken literally.
function(preformatted out_var text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  set(${out_var} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" title)
string(REPLACE "-" "\\-" name_roff "${NAME}")
set(page ".TH ${title} 1 \"${DATE}\" \"Tunevine ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\n${name_roff} \\- ${SUMMARY}\n")

help_of(help)
preformatted(body "${help}")
string(APPEND page ".SH DESCRIPTION\n${body}")

if(COMMANDS)
  string(REGEX MATCH "\ncommands:\n(  [^\n]*\n)+" listing "${help}")
  string(REGEX MATCHALL "\n  [^ \n]+" names "${listing}")
  if(NOT names)
    message(FATAL_ERROR "${NAME} --help lists no commands")
  endif()
  string(APPEND page ".SH COMMANDS\n")
  foreach(command ${names})
    string(STRIP "${command}" command)
    help_of(command_help ${command})
    preformatted(command_body "${command_help}")
    string(APPEND page ".SS ${command}\n${command_body}")
  endforeach()
endif()

string(APPEND page ".SH VERSION\nThis page describes ${name_roff} ${VERSION}.\n")
file(WRITE "${OUTPUT}" "${page}")
