# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages, one per install component (scripts/package.sh runs
# cpack with this configuration). Depends come from dpkg-shlibdeps over the
# packaged binaries; what no binary links (the certificate bundle the
# program folder's CAcerts.pem points at, libraries loaded on demand,
# dictionaries) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "Vantrel Project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VANTREL_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL vantrel libinkseal1 libinkseal-dev)
set(CPACK_COMPONENTS_GROUPING IGNORE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE vantrel)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vantrel.example.org/)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libinkseal.so.1 is packaged beside, not installed: dpkg-shlibdeps finds it
# here, and the component dependencies below name its package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${VANTREL_BIN_DIR})

set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_VANTREL_DEPENDS libinkseal1)
set(CPACK_COMPONENT_LIBINKSEAL-DEV_DEPENDS libinkseal1)

set(CPACK_DEBIAN_VANTREL_PACKAGE_NAME vantrel)
set(CPACK_DEBIAN_VANTREL_PACKAGE_SECTION devel)
# The libraries opened at their first use (cmake/Soname.cmake): the package
# of each, as this machine's package database names it.
set(vantrel_depends ca-certificates)
get_property(loaded_libraries GLOBAL PROPERTY VANTREL_LOADED_LIBRARIES)
foreach(soname ${loaded_libraries})
  execute_process(COMMAND dpkg-query -S "*/${soname}" OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND owner MATCHES "^([^:, ]+)")
    list(APPEND vantrel_depends ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES vantrel_depends)
list(JOIN vantrel_depends ", " vantrel_depends)
set(CPACK_DEBIAN_VANTREL_PACKAGE_DEPENDS "${vantrel_depends}")
set(CPACK_DEBIAN_VANTREL_PACKAGE_RECOMMENDS "libcurl4, hunspell-en-us | hunspell-dictionary, xdg-utils")
set(CPACK_DEBIAN_VANTREL_PACKAGE_SUGGESTS "gnome-keyring")
set(CPACK_DEBIAN_VANTREL_DESCRIPTION "editor of KEP product description files
Vantrel is the editor of KEP files, the XML product descriptions that
download sites read automatically. The publisher's data is kept in a
company file, each product's in a program file.
.
The editor verifies every field against the field specification,
generates the KEP file and its HTML information page, imports KEP files,
fills in the sections of KEP extensions and signs KEP files with the
certificate of a PFX file or a key on a PKCS#11 token. vantrel-cli runs
the same commands from release scripts.")

set(CPACK_DEBIAN_LIBINKSEAL1_PACKAGE_NAME libinkseal1)
# libp11 and p11-kit, which the library opens at the first key on a token.
set(inkseal_depends)
get_property(inkseal_loaded GLOBAL PROPERTY VANTREL_INKSEAL_LOADED_LIBRARIES)
foreach(soname ${inkseal_loaded})
  execute_process(COMMAND dpkg-query -S "*/${soname}" OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND owner MATCHES "^([^:, ]+)")
    list(APPEND inkseal_depends ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES inkseal_depends)
list(JOIN inkseal_depends ", " inkseal_depends)
set(CPACK_DEBIAN_LIBINKSEAL1_PACKAGE_DEPENDS "${inkseal_depends}")
set(CPACK_DEBIAN_LIBINKSEAL1_PACKAGE_SECTION libs)
# p11-kit's proxy module, loaded at signing time, reaches the token drivers
# registered with p11-kit when a key's URI names no module.
set(CPACK_DEBIAN_LIBINKSEAL1_PACKAGE_RECOMMENDS "p11-kit-modules")
# Its shlibs file, and the loader's cache refreshed by trigger (CPack's
# postinst and postrm still call ldconfig themselves as well).
set(CPACK_DEBIAN_LIBINKSEAL1_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/libinkseal1/triggers)
set(CPACK_DEBIAN_LIBINKSEAL1_DESCRIPTION "signs and verifies KEP files (library)
inkseal adds an enveloped XML digital signature to a KEP product
description file with the key and certificate of a PKCS#12 (PFX) file or
a key on a PKCS#11 token (USB token, smart card, HSM or cloud key
service), and checks such a signature against trusted CA certificates.
.
This package holds the shared library.")

set(CPACK_DEBIAN_LIBINKSEAL-DEV_PACKAGE_NAME libinkseal-dev)
set(CPACK_DEBIAN_LIBINKSEAL-DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBINKSEAL-DEV_DESCRIPTION "signs and verifies KEP files (development files)
inkseal adds an enveloped XML digital signature to a KEP product
description file with the key and certificate of a PKCS#12 (PFX) file or
a key on a PKCS#11 token (USB token, smart card, HSM or cloud key
service), and checks such a signature against trusted CA certificates.
.
This package holds the header, the link library and the pkg-config file
for programs that call inkseal.")

include(CPack)
