# The Windows build's folder and zip: zorvanta.exe with Liberation Serif
# beside it (the program finds its face there), the licences of the game,
# of the face and of the libraries linked in, and a README.txt. cpack -G ZIP in the build
# folder makes zorvanta-<version>-win64.zip.
set(ZORVANTA_WINDOWS_FONT /usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf
    CACHE FILEPATH "The face shipped beside zorvanta.exe")
# The dependencies' licences, where scripts/windows-dependencies.sh put
# them: in the prefix that holds SDL2 (<prefix>/lib/cmake/SDL2).
get_filename_component(licences ${SDL2_DIR}/../../../share/licenses ABSOLUTE)

# A program started from the build folder finds its face too.
configure_file(${ZORVANTA_WINDOWS_FONT} ${PROJECT_BINARY_DIR}/LiberationSerif-Regular.ttf COPYONLY)

install(FILES ${ZORVANTA_WINDOWS_FONT} DESTINATION . RENAME LiberationSerif-Regular.ttf)
include(${PROJECT_SOURCE_DIR}/data/licences.cmake)
write_zip_papers(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${licences}/SDL2-LICENSE.txt
                 ${licences}/FreeType-LICENSE.txt ${licences}/winpthreads-LICENSE.txt)

set(CPACK_PACKAGE_NAME zorvanta)
set(CPACK_PACKAGE_VENDOR "The zorvanta developers")
set(CPACK_PACKAGE_FILE_NAME zorvanta-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
