# Installs the build tree into a fresh prefix and tries the installed programs
# and library the way a user and a C programmer would, with nothing from the
# build tree on their paths.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/config)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

set(id org.tarvish.Tarvish)
set(expected_files
  ${BINDIR}/tarvish ${BINDIR}/tarvish-cli
  ${LIBDIR}/libql_date.so.1.0.0 ${INCLUDEDIR}/ql_date.h ${LIBDIR}/pkgconfig/ql_date.pc
  ${DATADIR}/tarvish/TARVISH.INI ${DATADIR}/tarvish/TIMELINE.TML ${DATADIR}/tarvish/samples/hollins.tre
  ${DATADIR}/applications/${id}.desktop ${DATADIR}/metainfo/${id}.metainfo.xml
  ${DATADIR}/mime/packages/${id}.xml ${DATADIR}/icons/hicolor/scalable/apps/${id}.svg)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected_files ${DATADIR}/icons/hicolor/${size}x${size}/apps/${id}.png)
endforeach()
foreach(f ${expected_files})
  if(NOT EXISTS ${prefix}/${f} OR IS_DIRECTORY ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The development link and the run-time name, as the linker and loader use them.
foreach(pair "libql_date.so=libql_date.so.1" "libql_date.so.1=libql_date.so.1.0.0")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 link)
  list(GET pair 1 target)
  if(NOT IS_SYMLINK ${prefix}/${LIBDIR}/${link})
    message(FATAL_ERROR "${LIBDIR}/${link} is not a symbolic link")
  endif()
  file(READ_SYMLINK ${prefix}/${LIBDIR}/${link} points_to)
  if(NOT points_to STREQUAL target)
    message(FATAL_ERROR "${LIBDIR}/${link} points to ${points_to}, expected ${target}")
  endif()
endforeach()
if(READELF)
  execute_process(COMMAND ${READELF} -d ${prefix}/${LIBDIR}/libql_date.so.1.0.0 OUTPUT_VARIABLE dynamic)
  if(NOT dynamic MATCHES "\\(SONAME\\)[^\n]*\\[libql_date\\.so\\.1\\]")
    message(FATAL_ERROR "libql_date has no SONAME libql_date.so.1:\n${dynamic}")
  endif()
endif()

# The installed programs find the library beside them, not in the build tree.
foreach(program tarvish tarvish-cli)
  file(READ_ELF ${prefix}/${BINDIR}/${program} RUNPATH runpath RPATH rpath)
  if(NOT runpath STREQUAL "$ORIGIN/${BIN_TO_LIB}" OR rpath)
    message(FATAL_ERROR "bin/${program}: RUNPATH [${runpath}] RPATH [${rpath}], expected RUNPATH $ORIGIN/${BIN_TO_LIB}")
  endif()
endforeach()

# No display, no library path, no user folder of the build: only the prefix.
set(clean_env ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH --unset=TARVISH_HOME
    --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
    XDG_CONFIG_HOME=${WORK_DIR}/config HOME=${WORK_DIR})
foreach(program tarvish tarvish-cli)
  execute_process(COMMAND ${clean_env} ${prefix}/${BINDIR}/${program} --version
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${program} ${VERSION}\n" OR NOT err STREQUAL "")
    message(FATAL_ERROR "${program} --version: exit ${rc}, output [${out}], errors [${err}]")
  endif()
endforeach()

# The installed data is what the program reads: a month renamed in the
# installed TARVISH.INI shows in the installed timeline events as listed.
file(READ ${prefix}/${DATADIR}/tarvish/TARVISH.INI ini)
string(REPLACE "\n1=January" "\n1=Januarius" renamed "${ini}")
if(renamed STREQUAL ini)
  message(FATAL_ERROR "TARVISH.INI has no line 1=January")
endif()
file(WRITE ${prefix}/${DATADIR}/tarvish/TARVISH.INI "${renamed}")
execute_process(COMMAND ${clean_env} ${prefix}/${BINDIR}/tarvish-cli timeline list ${prefix}/${DATADIR}/tarvish/TIMELINE.TML
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "(^|\n)point\t[0-9 ]*Januarius [0-9]+\t")
  message(FATAL_ERROR "installed tarvish-cli did not read share/tarvish/TARVISH.INI: exit ${rc}\n${out}${err}")
endif()

execute_process(COMMAND ${clean_env} ${prefix}/${BINDIR}/tarvish-cli info ${prefix}/${DATADIR}/tarvish/samples/hollins.tre
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\npersons\t[1-9][0-9]*\n")
  message(FATAL_ERROR "installed sample tree: exit ${rc}\n${out}${err}")
endif()

# A C client built with what pkg-config says about the installed library.
if(PKG_CONFIG AND C_COMPILER)
  set(pc_env ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR=${prefix}/${LIBDIR}/pkgconfig)
  execute_process(COMMAND ${pc_env} ${PKG_CONFIG} --cflags --libs ql_date
                  RESULT_VARIABLE rc OUTPUT_VARIABLE flags ERROR_VARIABLE err
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config ql_date: exit ${rc}\n${err}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(client ${WORK_DIR}/ql_date_client)
  execute_process(COMMAND ${C_COMPILER} ${CLIENT} -o ${client} ${flags}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "compiling a C client with [${flags}] failed:\n${out}${err}")
  endif()
  # A sanitized library needs its runtime loaded first in a client built without it.
  set(preload)
  if(PRELOAD)
    set(preload LD_PRELOAD=${PRELOAD})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${preload} LD_LIBRARY_PATH=${prefix}/${LIBDIR} ${client} "25 12 1900"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "25/12/1900 weekday 3 decoded [25 12 1900]\n")
    message(FATAL_ERROR "C client: exit ${rc}, output [${out}] ${err}")
  endif()
endif()
