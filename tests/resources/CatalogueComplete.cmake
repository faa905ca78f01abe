# Extracts the translatable texts of the viewer's sources and fails when the Russian catalogue
# lacks a translation of any of them.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/view/*.cpp ${SOURCE_DIR}/view/*.h
  ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
  ${SOURCE_DIR}/toolbar/*.cpp ${SOURCE_DIR}/toolbar/*.h
  ${SOURCE_DIR}/Viewer3d/*.cpp ${SOURCE_DIR}/Viewer3d/*.h)
list(SORT sources)
set(template ${WORK_DIR}/Orvane.pot)
execute_process(
  COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword=_ --keyword=wxTRANSLATE
          --keyword=wxPLURAL:1,2 --no-location -o ${template} ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE extracted)
if(NOT extracted EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()

# Texts the viewer translates through a name shared with the display-free libraries, which
# xgettext cannot see.
file(APPEND ${template} "\nmsgid \"Can't load surface \"\nmsgstr \"\"\n")

execute_process(
  COMMAND ${MSGCMP} ${SOURCE_DIR}/resources/Locale/ru/Orvane.po ${template}
  RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "The Russian catalogue lacks the texts listed above")
endif()
