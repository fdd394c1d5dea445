# PLANIX.hlp, the help file vorda shows, coded from the readable sources in
# data/help/ (taken in the order of their file names).
file(GLOB PLANIX_HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/help/*.txt)
list(SORT PLANIX_HELP_SOURCES)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/PLANIX.hlp
  COMMAND helpcode ${CMAKE_BINARY_DIR}/PLANIX.hlp ${PLANIX_HELP_SOURCES}
  DEPENDS helpcode ${PLANIX_HELP_SOURCES}
  COMMENT "Coding the help file PLANIX.hlp"
  VERBATIM)
add_custom_target(planix_help_file ALL DEPENDS ${CMAKE_BINARY_DIR}/PLANIX.hlp)
