# The two user files read at start-up, beside the program in build/:
# PLANIX.msg, coded from data/PLANIX.msg.txt, with its byte sum compiled into
# the shell (generated/message_sum.h), and PLANIX.prt, the sample printer
# setup strings from data/PLANIX.prt.txt.
set(PLANIX_MESSAGE_SUM_START 0x2D1F)
set(message_source ${CMAKE_SOURCE_DIR}/data/PLANIX.msg.txt)
set(message_file ${CMAKE_BINARY_DIR}/PLANIX.msg)
set(message_sum_header ${CMAKE_BINARY_DIR}/generated/message_sum.h)
add_custom_command(
  OUTPUT ${message_file} ${message_sum_header}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND msgcode messages ${message_source} ${message_file} ${message_sum_header}
          ${PLANIX_MESSAGE_SUM_START}
  DEPENDS msgcode ${message_source}
  COMMENT "Coding the message file PLANIX.msg"
  VERBATIM)
add_custom_target(planix_message_file ALL DEPENDS ${message_file} ${message_sum_header})

set(printer_source ${CMAKE_SOURCE_DIR}/data/PLANIX.prt.txt)
set(printer_file ${CMAKE_BINARY_DIR}/PLANIX.prt)
add_custom_command(
  OUTPUT ${printer_file}
  COMMAND msgcode printers ${printer_source} ${printer_file}
  DEPENDS msgcode ${printer_source}
  COMMENT "Writing the printer setup file PLANIX.prt"
  VERBATIM)
add_custom_target(planix_printer_file ALL DEPENDS ${printer_file})

# The shell's message reader includes the generated sum.
if(TARGET planix_shell)
  add_dependencies(planix_shell planix_message_file planix_printer_file)
endif()
