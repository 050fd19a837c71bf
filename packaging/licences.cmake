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

# write_face_licence(OUT): the face's licence as it applies to the
# face shipped: Red Hat's terms (the GPL version 2 with the font exception),
# as its package carries them, then the GPL version 2 itself, which
# Debian's copy leaves out.
set(ZORVANTA_FACE_TERMS /usr/share/doc/${ZORVANTA_FACE_PACKAGE}/copyright
    CACHE FILEPATH "The face package's copyright file, which holds Red Hat's terms for the face")
set(ZORVANTA_GPL2 /usr/share/common-licenses/GPL-2 CACHE FILEPATH "The GNU GPL version 2")
function(write_face_licence out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORVANTA_FACE_TERMS} ${ZORVANTA_GPL2})
  file(READ ${ZORVANTA_FACE_TERMS} copyright)
  string(FIND "${copyright}" "\nLicense:\n" start)
  string(FIND "${copyright}" "\nOn Debian systems" end)
  if(start EQUAL -1 OR end EQUAL -1)
    message(FATAL_ERROR "${ZORVANTA_FACE_TERMS} does not hold Red Hat's terms where expected")
  endif()
  math(EXPR start "${start} + 10")
  math(EXPR length "${end} - ${start}")
  string(SUBSTRING "${copyright}" ${start} ${length} terms)
  string(REGEX REPLACE "\n " "\n" terms "${terms}")
  string(STRIP "${terms}" terms)
  file(READ ${ZORVANTA_GPL2} gpl)
  file(WRITE ${PROJECT_BINARY_DIR}/papers/${ZORVANTA_FACE_LICENCE_FILE_NAME}
"${ZORVANTA_FACE_FAMILY} (Liberation Fonts), the face of the game's texts

Copyright (C) 2007 Red Hat, Inc. All rights reserved.
LIBERATION is a trademark of Red Hat, Inc.

${terms}

The GNU General Public License version 2 follows.

${gpl}")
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
