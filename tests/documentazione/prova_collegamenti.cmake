# The link check run on a small set of pages (esempio/) that holds every kind
# of link it reads, good and broken: it must fail, and name the broken links
# alone, each at its line.
#   cmake -DCONTROLLO=collegamenti.cmake -DESEMPIO=esempio -P prova_collegamenti.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DRADICE=${ESEMPIO} -P ${CONTROLLO}
                RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
if(esito EQUAL 0)
  message(FATAL_ERROR "the check passed pages with broken links:\n${uscita}")
endif()
set(attese
    "README.md:6: doc/mancante.md: no such file"
    "README.md:6: doc/guida.md#no-such-heading: no heading or anchor \"no-such-heading\" in that page"
    "README.md:14: doc/guida.md#17: no heading or anchor \"17\" in that page"
    "doc/guida.md:9: ../readme.md: no such file"
    "doc/it/guida.md:3: ../guida.md#the-scenario-tool-1: no heading or anchor \"the-scenario-tool-1\" in that page"
    "5 of 14 links in 3 pages lead nowhere")
string(REGEX MATCHALL "[^\n]*(: no |lead nowhere)[^\n]*" trovate "${uscita}")
list(TRANSFORM trovate STRIP)
if(NOT trovate STREQUAL attese)
  list(JOIN attese "\n" a)
  list(JOIN trovate "\n" t)
  message(FATAL_ERROR "the check named\n${t}\ninstead of\n${a}\n(whole output:\n${uscita})")
endif()
