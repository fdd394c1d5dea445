# The menu files beside the program in build/: PLANIX.mnu (the menu tree) and
# PLANIX.mn2 (the same tree in other words, chosen by the "/P" start option),
# coded from the readable sources in data/menu/.
set(PLANIX_MENU_FILES)
foreach(menu PLANIX.mnu PLANIX.mn2)
  set(source ${CMAKE_SOURCE_DIR}/data/menu/${menu}.txt)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${menu}
    COMMAND menucode ${source} ${CMAKE_BINARY_DIR}/${menu}
    DEPENDS menucode ${source}
    COMMENT "Coding the menu file ${menu}"
    VERBATIM)
  list(APPEND PLANIX_MENU_FILES ${CMAKE_BINARY_DIR}/${menu})
endforeach()
add_custom_target(planix_menu_files ALL DEPENDS ${PLANIX_MENU_FILES})

# The menu tests read the shipped files.
if(TARGET planix_ui)
  add_dependencies(planix_ui planix_menu_files)
endif()
