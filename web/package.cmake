# The web build's page and zip: index.html holds the program, its face and
# the page in one file. cpack in the build folder makes
# zorvanta-<version>-web.zip: the page, the licences of the game, of the
# face and of FreeType, and a README.txt.
set_target_properties(zorvanta PROPERTIES OUTPUT_NAME index SUFFIX .html)

# FreeType's licence, where scripts/web-dependencies.sh put it: in the
# prefix that holds FreeType (<prefix>/lib/cmake/freetype).
get_filename_component(licences ${freetype_DIR}/../../../share/licenses ABSOLUTE)

include(${PROJECT_SOURCE_DIR}/data/licences.cmake)
write_zip_papers(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${licences}/FreeType-LICENSE.txt)

set(CPACK_PACKAGE_NAME zorvanta)
set(CPACK_PACKAGE_VENDOR "The zorvanta developers")
set(CPACK_PACKAGE_FILE_NAME zorvanta-${PROJECT_VERSION}-web)
set(CPACK_GENERATOR ZIP)
include(CPack)
