# What a user installs: both programs (the window where this build has one), the README and
# the examples. Linux takes the usual prefix layout and a .deb from CPack; Windows takes one
# flat folder, which installer/vantrel.nsi packs for x86-64 and i686 together.
if(WIN32)
  set(vantrel_bin_dir .)
  set(vantrel_doc_dir .)
  set(vantrel_examples_dir examples)
else()
  include(GNUInstallDirs)
  set(vantrel_bin_dir ${CMAKE_INSTALL_BINDIR})
  set(vantrel_doc_dir ${CMAKE_INSTALL_DOCDIR})
  set(vantrel_examples_dir ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

foreach(program vantrel-batch vantrel)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${vantrel_bin_dir})
  endif()
endforeach()
install(FILES README.md DESTINATION ${vantrel_doc_dir})
install(DIRECTORY examples/ DESTINATION ${vantrel_examples_dir})

if(NOT WIN32)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME vantrel)
  set(CPACK_PACKAGE_VENDOR "Vantrel")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Exports report documents in bulk to Excel, PDF, RTF and text")
  set(CPACK_PACKAGE_CONTACT "Vantrel developers <vantrel@localhost>")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  # The libraries the programs link decide the package's dependencies, and libcurl, which
  # vantrel-batch loads only to send a mail.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85)")
  include(CPack)
endif()
