# Runs at install time, after the programs are in place: the database file
# beside the program (an existing one is never touched) and the desktop entry
# that starts the installed program by its full path.

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
get_filename_component(bindir "${CMAKE_INSTALL_PREFIX}/${varneth_bindir}" ABSOLUTE)

execute_process(
  COMMAND "${root}/${varneth_bindir}/varneth-install" "${root}/${varneth_bindir}/varneth.mdb"
  RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "varneth-install could not write ${root}/${varneth_bindir}/varneth.mdb")
endif()

# The Exec key quotes the path as one argument: inside the quotes \ " ` $
# take a backslash, then the value's own escaping doubles every backslash,
# and a % is written twice. TryExec is a plain value.
set(path "${bindir}/varneth")
string(REPLACE "\\" "\\\\" arg "${path}")
string(REPLACE "\"" "\\\"" arg "${arg}")
string(REPLACE "`" "\\`" arg "${arg}")
string(REPLACE "$" "\\$" arg "${arg}")
string(REPLACE "\\" "\\\\" arg "${arg}")
string(REPLACE "%" "%%" arg "${arg}")
set(VARNETH_EXEC "\"${arg}\"")
string(REPLACE "\\" "\\\\" VARNETH_TRYEXEC "${path}")

set(entry "${root}/${varneth_datadir}/applications/varneth.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${varneth_desktop_in}" "${entry}" @ONLY)
