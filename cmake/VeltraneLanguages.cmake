# The languages of the program's texts, as the build sees them: the tags of the language table (LANGUAGES in
# ui_kit/i18n/language_code.h, one row a line, each starting with its tag in quotes), in code order, English
# first. A change to the table configures the build again.

set(VELTRANE_LANGUAGE_TABLE ${CMAKE_SOURCE_DIR}/ui_kit/i18n/language_code.h)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELTRANE_LANGUAGE_TABLE})
file(STRINGS ${VELTRANE_LANGUAGE_TABLE} language_rows ENCODING UTF-8 REGEX "^ *{\"[A-Za-z0-9-]+\",")
set(VELTRANE_LANGUAGE_TAGS "")
foreach(row IN LISTS language_rows)
  string(REGEX MATCH "^ *{\"([A-Za-z0-9-]+)\"," row_start "${row}")
  list(APPEND VELTRANE_LANGUAGE_TAGS ${CMAKE_MATCH_1})
endforeach()
if(NOT VELTRANE_LANGUAGE_TAGS)
  message(FATAL_ERROR "${VELTRANE_LANGUAGE_TABLE}: no language rows")
endif()

# veltrane_catalog_files(<variable> <folder>)
#
# The files of a text catalogue's folder, <folder>/<tag>.txt for every language in code order (the English base
# first), into <variable>. Each folder given is also listed, one a line, in the build folder's
# catalog_folders.txt, where a test checks that it holds exactly these files.
function(veltrane_catalog_files variable folder)
  set(files "")
  foreach(tag IN LISTS VELTRANE_LANGUAGE_TAGS)
    list(APPEND files ${folder}/${tag}.txt)
  endforeach()
  set(${variable} ${files} PARENT_SCOPE)

  set_property(GLOBAL APPEND PROPERTY VELTRANE_CATALOG_FOLDERS ${folder})
  get_property(folders GLOBAL PROPERTY VELTRANE_CATALOG_FOLDERS)
  list(JOIN folders "\n" folder_lines)
  file(WRITE ${CMAKE_BINARY_DIR}/catalog_folders.txt "${folder_lines}\n")
endfunction()
