# The papers that go with a zip of the game (the Windows program, the web
# page): texts with Windows line endings, which every editor there shows
# as lines, and the licences of what the zip holds.
#
include(${CMAKE_CURRENT_LIST_DIR}/readme.cmake)

# write_with_crlf(IN OUT): IN's text with CRLF line endings.
function(write_with_crlf in out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${in})
  file(READ ${in} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${out} "${text}")
endfunction()

# write_face_licence(OUT): the face's copyright and licence (the SIL Open
# Font License 1.1) as the copyright file of the package that holds it here
# gives them (ZORVANTA_FACE_TERMS, set where the face is named): Debian's
# machine-readable format, whose paragraph for the upstream files ("Files:
# *") holds both, each line of a field's text indented by one space and
# its empty lines written " .".
function(write_face_licence out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORVANTA_FACE_TERMS})
  file(READ ${ZORVANTA_FACE_TERMS} copyright)
  if(NOT copyright MATCHES "\nFiles: \\*\nCopyright:[^\n]*\n(( [^\n]*\n)*)License: [^\n]*\n(( [^\n]*\n)+)")
    message(FATAL_ERROR "${ZORVANTA_FACE_TERMS} gives no copyright and licence for the face's files (\"Files: *\")")
  endif()
  set(holders "${CMAKE_MATCH_1}")
  set(terms "${CMAKE_MATCH_3}")
  foreach(field holders terms)
    string(REGEX REPLACE "(^|\n) \\.?" "\\1" ${field} "${${field}}")
    string(STRIP "${${field}}" ${field})
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/papers/${ZORVANTA_FACE_LICENCE_FILE_NAME}
"${ZORVANTA_FACE_FAMILY} ${ZORVANTA_FACE_VERSION} (Liberation Fonts), the face of the game's texts

${holders}

${terms}
")
  write_with_crlf(${PROJECT_BINARY_DIR}/papers/${ZORVANTA_FACE_LICENCE_FILE_NAME} ${out})
endfunction()

# write_zip_papers(TEMPLATE LICENCES...): README.txt from the template
# (write_readme), the game's licence as LICENSE.txt, the face's licence as
# ZORVANTA_FACE_LICENCE_FILE_NAME and each given licence file, all with CRLF,
# beside the program in the build folder and at the zip's top.
function(write_zip_papers template)
  set(top ${PROJECT_BINARY_DIR})
  write_readme(${template} ${top}/papers/README.txt)
  write_with_crlf(${top}/papers/README.txt ${top}/README.txt)
  write_with_crlf(${PROJECT_SOURCE_DIR}/LICENSE ${top}/LICENSE.txt)
  write_face_licence(${top}/${ZORVANTA_FACE_LICENCE_FILE_NAME})
  set(files ${top}/README.txt ${top}/LICENSE.txt ${top}/${ZORVANTA_FACE_LICENCE_FILE_NAME})
  foreach(licence ${ARGN})
    get_filename_component(name ${licence} NAME)
    write_with_crlf(${licence} ${top}/${name})
    list(APPEND files ${top}/${name})
  endforeach()
  install(FILES ${files} DESTINATION .)
endfunction()
