# `cmake --install` into a fresh folder whose path has a blank and Arabic
# letters: the programs, varneth.mdb beside them (kept on a second install),
# the icon and a desktop entry that desktop-file-validate accepts and that
# starts the installed program.
#
#   cmake -DBUILD=<build dir> -DPREFIX=<folder> -P check_install.cmake

function(fail what)
  message(FATAL_ERROR "${what}")
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  fail("cmake --install failed")
endif()

foreach(f bin/varneth bin/varneth-cli bin/varneth-install bin/varneth.mdb
          share/applications/varneth.desktop share/icons/hicolor/256x256/apps/varneth.png)
  if(NOT EXISTS "${PREFIX}/${f}")
    fail("${f} was not installed")
  endif()
endforeach()

# The installed database is a sound varneth database.
execute_process(COMMAND "${PREFIX}/bin/varneth-cli" check "${PREFIX}/bin/varneth.mdb" RESULT_VARIABLE rc)
if(rc)
  fail("the installed varneth.mdb is not a sound database")
endif()

# The icon: a 256 x 256 PNG.
file(READ "${PREFIX}/share/icons/hicolor/256x256/apps/varneth.png" head LIMIT 24 HEX)
if(NOT head MATCHES "^89504e470d0a1a0a0000000d4948445200000100" OR NOT head MATCHES "00000100$")
  fail("the icon is not a 256 x 256 PNG: ${head}")
endif()

# The desktop entry.
set(entry "${PREFIX}/share/applications/varneth.desktop")
find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc OR out)
  fail("desktop-file-validate: ${out}")
endif()
file(STRINGS "${entry}" lines ENCODING UTF-8)
foreach(expected
    "Exec=\"${PREFIX}/bin/varneth\""
    "TryExec=${PREFIX}/bin/varneth"
    "Icon=varneth"
    "Name=Wages and Salaries Income Tax"
    "Name[ar]=الضريبة على المرتبات وما فى حكمها")
  list(FIND lines "${expected}" at)
  if(at LESS 0)
    fail("the desktop entry lacks ${expected}")
  endif()
endforeach()
foreach(key Comment Comment\\[ar\\])
  if(NOT lines MATCHES "(^|;)${key}=[^;]")
    fail("the desktop entry has no ${key}")
  endif()
endforeach()

# A second install keeps the clerk's file as it is, whatever it holds.
file(WRITE "${PREFIX}/bin/varneth.mdb" "the clerk's year")
file(SHA256 "${PREFIX}/bin/varneth.mdb" before)
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE rc OUTPUT_QUIET)
file(SHA256 "${PREFIX}/bin/varneth.mdb" after)
if(rc OR NOT before STREQUAL after)
  fail("a second install changed the installed varneth.mdb")
endif()
file(REMOVE_RECURSE "${PREFIX}")
