# Installs the build tree BUILD_DIR into an empty temporary DESTDIR with the
# prefix /usr, as the package does, and compares the files installed with
# the list EXPECTED: nothing missing, nothing else (no tests, no benchmarks).
#
#   cmake -DBUILD_DIR=... -DEXPECTED=... -P installedfiles.cmake
set(destdir ${BUILD_DIR}/installedfiles-destdir)
file(REMOVE_RECURSE ${destdir})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${destdir}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                OUTPUT_QUIET
                COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${destdir} ${destdir}/*)
list(SORT installed)
file(STRINGS ${EXPECTED} expected)
list(SORT expected)
if(NOT installed STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${installed})
    set(extra ${installed})
    list(REMOVE_ITEM extra ${expected})
    list(JOIN missing "\n  " missing)
    list(JOIN extra "\n  " extra)
    message(FATAL_ERROR "Missing from the installation:\n  ${missing}\nInstalled beyond the list:\n  ${extra}")
endif()
execute_process(COMMAND test -x ${destdir}/usr/bin/cellwright RESULT_VARIABLE not_executable)
if(not_executable)
    message(FATAL_ERROR "usr/bin/cellwright is not executable")
endif()
file(REMOVE_RECURSE ${destdir})
