# The Debian package (scripts/package runs cpack in the build folder): the three
# programs, the wizard's entry and icon in the applications menu, the polkit action of
# its elevated restart, and the documents Debian asks of every package.
set(KAP_PACOTE_NOME "kap-instalador" CACHE STRING "Name of the Debian package")
set(KAP_PACOTE_MANTENEDOR "Tolv KAP <suporte@tolvkap.com.br>" CACHE STRING "Maintainer of the Debian package")
set(KAP_PACOTE_PREFIXO "/usr")
# pkexec chooses the polkit action by the program's path: the action names the path
# the package installs the wizard to.
set(KAP_CAMINHO_ASSISTENTE "${KAP_PACOTE_PREFIXO}/bin/DidizuruviVidaveve")
set(KAP_VERSAO_PACOTE "${PROJECT_VERSION}")

set(KAP_PACOTE_GERADOS ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/br.com.tolvkap.instalador.policy.in
               ${KAP_PACOTE_GERADOS}/br.com.tolvkap.instalador.policy @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${KAP_PACOTE_GERADOS}/changelog @ONLY)
# Compressed without a time stamp, so the package is the same for the same sources.
add_custom_command(OUTPUT ${KAP_PACOTE_GERADOS}/changelog.gz
                   COMMAND gzip -9nc ${KAP_PACOTE_GERADOS}/changelog > ${KAP_PACOTE_GERADOS}/changelog.gz
                   DEPENDS ${KAP_PACOTE_GERADOS}/changelog VERBATIM)
add_custom_target(kap_pacote_documentos ALL DEPENDS ${KAP_PACOTE_GERADOS}/changelog.gz)

foreach(programa kapinst kapsuporte DidizuruviVidaveve)
  if(TARGET ${programa})
    install(TARGETS ${programa} RUNTIME DESTINATION bin)
  endif()
endforeach()
# The 32-bit probe the platform runs through Wine (lib/kap-instalador/ beside bin/).
if(NOT WIN32)
  install(FILES ${CMAKE_BINARY_DIR}/src/kap-sonda32.exe DESTINATION lib/${KAP_PACOTE_NOME})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/didizuruvividaveve.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/didizuruvividaveve.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${KAP_PACOTE_GERADOS}/br.com.tolvkap.instalador.policy DESTINATION share/polkit-1/actions)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${KAP_PACOTE_GERADOS}/changelog.gz
        DESTINATION share/doc/${KAP_PACOTE_NOME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KAP_PACOTE_NOME})
set(CPACK_PACKAGE_VERSION ${KAP_VERSAO_PACOTE})
set(CPACK_PACKAGE_VENDOR "Tolv KAP")
set(CPACK_PACKAGE_CONTACT ${KAP_PACOTE_MANTENEDOR})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/pacote)
set(CPACK_PACKAGING_INSTALL_PREFIX ${KAP_PACOTE_PREFIXO})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "installer of the Tolv KAP retail system's terminals")
# The summary above is the synopsis; this is the extended description, lines of at
# most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "DidizuruviVidaveve is the wizard that turns this computer into a terminal\n"
    "of the store's retail system: it finds the store's database server, downloads\n"
    "the released package and installs it for Wine. kapinst does the same without\n"
    "a window, for scripted installations. kapsuporte is the support team's tool.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KAP_URL_SITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its window-system plugins at run time: no library names them. The installed
# terminal's programs are Windows programs run by Wine, and 32-bit ones: declared the way
# Debian's own Wine packaging does (wine depends on wine64 or wine32; wine64 recommends
# wine32, which comes from the i386 architecture once it is added). The wizard asks for
# the administrator's password through pkexec.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, wine")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine32, pkexec, fonts-wine")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
