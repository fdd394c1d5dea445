# PLANIX.hlp, the help file vorda shows, coded from the readable sources in
# data/help/. helpcode keeps the topics in the order it is given them, and
# the quick search of the topic list needs them grouped by first character in
# ascending order, so the sources are named to sort in that order: 0-start
# (-START-), 1-menu (/...), 2-functions (@...), planix (A..Z), z-macros ({...}).
file(GLOB PLANIX_HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/help/*.txt)
list(SORT PLANIX_HELP_SOURCES)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/PLANIX.hlp
  COMMAND helpcode ${CMAKE_BINARY_DIR}/PLANIX.hlp ${PLANIX_HELP_SOURCES}
  DEPENDS helpcode ${PLANIX_HELP_SOURCES}
  COMMENT "Coding the help file PLANIX.hlp"
  VERBATIM)
add_custom_target(planix_help_file ALL DEPENDS ${CMAKE_BINARY_DIR}/PLANIX.hlp)
