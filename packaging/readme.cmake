# write_readme(TEMPLATE OUT): the README.txt that goes with a build for
# another system, from its template, with the version and the keys and
# rules of packaging/how-to-play.txt, which every such README shares.
function(write_readme template out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/how-to-play.txt)
  file(READ ${PROJECT_SOURCE_DIR}/packaging/how-to-play.txt how_to_play)
  string(STRIP "${how_to_play}" how_to_play)
  configure_file(${template} ${out} @ONLY)
endfunction()
