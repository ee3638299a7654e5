# Registers the tree-file MIME type in a private database, as the package's
# install does in the system one, and asks Qt's database about sample files.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/share/mime/packages ${WORK_DIR}/files ${WORK_DIR}/home)
file(COPY ${MIME_XML} DESTINATION ${WORK_DIR}/share/mime/packages)
# GEDCOM is the system's type; bring its definition along when the system has one.
if(EXISTS /usr/share/mime/packages/freedesktop.org.xml)
  file(COPY /usr/share/mime/packages/freedesktop.org.xml DESTINATION ${WORK_DIR}/share/mime/packages)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${WORK_DIR}/share XDG_DATA_HOME=${WORK_DIR}/home/data
                        ${UPDATE_MIME_DATABASE} ${WORK_DIR}/share/mime
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "update-mime-database: exit ${rc}\n${out}${err}")
endif()

set(f ${WORK_DIR}/files)
configure_file(${SAMPLE_TREE} ${f}/lower.tre COPYONLY)
configure_file(${SAMPLE_TREE} ${f}/UPPER.TRE COPYONLY)
configure_file(${SAMPLE_TREE} ${f}/renamed.dat COPYONLY)  # known by its first bytes
file(WRITE ${f}/family.ged "0 HEAD\r\n1 SOUR TARVISH\r\n0 TRLR\r\n")
file(WRITE ${f}/other.dat "A few words of plain text.\n")
# The signature after another count is not a tree file.
string(ASCII 1 control)
file(WRITE ${f}/shifted.dat "${control}${control}##FamTree_Data##${control}")
set(cases
  "lower.tre=application/x-tarvish-tree"
  "UPPER.TRE=application/x-tarvish-tree"
  "renamed.dat=application/x-tarvish-tree"
  "other.dat=text/plain"
  "shifted.dat=application/octet-stream")
if(EXISTS /usr/share/mime/packages/freedesktop.org.xml)
  list(APPEND cases "family.ged=application/x-gedcom")
endif()

set(files)
set(expected "")
foreach(c ${cases})
  string(REPLACE "=" ";" c "${c}")
  list(GET c 0 name)
  list(GET c 1 type)
  list(APPEND files ${f}/${name})
  string(APPEND expected "${type}\n")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${WORK_DIR}/share
                        XDG_DATA_HOME=${WORK_DIR}/home/data ${PROBE} ${files}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "MIME types of ${cases}:\n  got:\n${out}\n  expected:\n${expected}${err}")
endif()
