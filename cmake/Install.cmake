# SPDX-License-Identifier: GPL-3.0-or-later
# The layout of an installation (`cmake --install`, and the Debian packages,
# which install the same way), every path relative to the prefix:
#
#   <libdir>/vantrel/     the program folder: the executables, the private
#                         shared libraries and the data files, the same
#                         folder as build/bin/
#   <bindir>/             links to the executables that users start
#   <libdir>/             libinkseal.so.1, the library other programs link
#   <includedir>/         inkseal.h;  <libdir>/pkgconfig/inkseal.pc
#   <datadir>/...         desktop entry, AppStream, MIME types, icons,
#                         man pages, bash completion
#   <docdir>/             examples and extension pages
#
# Nothing holds an absolute path, so one build installs under any
# `--prefix`. Install components: vantrel, libinkseal1, libinkseal-dev (one
# Debian package each).

# Our defaults where GNUInstallDirs would choose (a value the user gave
# stays): Debian's multiarch library folder under every prefix (the loader
# searches /usr/local/lib/<triplet> as well as /usr/lib/<triplet>), so that
# the packages and a hand installation agree; the documentation folder named
# after the package, as Debian expects it.
function(_vantrel_install_default var value doc gnu_value)
  set(chosen_by_gnuinstalldirs OFF)
  if(DEFINED _GNUInstallDirs_LAST_CMAKE_INSTALL_PREFIX AND "${${var}}" STREQUAL "${gnu_value}")
    set(chosen_by_gnuinstalldirs ON)
  endif()
  if(NOT DEFINED ${var} OR chosen_by_gnuinstalldirs)
    set(${var} ${value} CACHE PATH "${doc}" FORCE)
  endif()
endfunction()
if(CMAKE_LIBRARY_ARCHITECTURE)
  _vantrel_install_default(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} "Object code libraries (LIBDIR)" lib)
endif()
_vantrel_install_default(CMAKE_INSTALL_DOCDIR share/doc/vantrel "Documentation root (DOCDIR)" "")
include(GNUInstallDirs)

set(VANTREL_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/vantrel)

# The program folder is the executables' only run path, in the build as
# installed, so the installation needs no rewrite of it. (A rewrite in place
# needs a build run path padded with empty entries, and the loader searches
# an empty entry as the current folder, for every library at every start.)
# libinkseal.so.1 lies in the library folder; a link in the program folder
# names it (vantrel_install_inkseal_link).
function(_vantrel_program_folder_rpath target)
  set_target_properties(${target} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON
    BUILD_RPATH_USE_ORIGIN ON
    INSTALL_RPATH "$ORIGIN")
endfunction()

# A symbolic link installed at <link> (relative to the prefix) pointing at
# <target>: relative for a target under the prefix, else absolute.
function(vantrel_install_link link target component)
  get_filename_component(link_dir ${link} DIRECTORY)
  get_filename_component(link_name ${link} NAME)
  if(IS_ABSOLUTE ${target})
    set(relative ${target}) # outside the prefix: a file of the system's
  else()
    file(RELATIVE_PATH relative /${link_dir} /${target})
  endif()
  set(staged ${CMAKE_BINARY_DIR}/install-links/${link_dir})
  file(MAKE_DIRECTORY ${staged})
  file(CREATE_LINK ${relative} ${staged}/${link_name} SYMBOLIC)
  install(FILES ${staged}/${link_name} DESTINATION ${link_dir} COMPONENT ${component})
endfunction()

# An executable users start: into the program folder (its data files lie
# beside it), linked from <bindir>. The program finds its folder through the
# link, as /proc/self/exe names the real file.
function(vantrel_install_program target)
  _vantrel_program_folder_rpath(${target})
  install(TARGETS ${target} RUNTIME DESTINATION ${VANTREL_INSTALL_DIR} COMPONENT vantrel)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  vantrel_install_link(${CMAKE_INSTALL_BINDIR}/${name} ${VANTREL_INSTALL_DIR}/${name} vantrel)
endfunction()

function(_vantrel_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _vantrel_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Every shared library and module that the given source folders build goes
# into the program folder, whichever folder adds it; a library marked with
# the property VANTREL_PUBLIC_LIBRARY installs itself.
function(vantrel_install_private_libraries)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      continue()
    endif()
    _vantrel_targets_below(${CMAKE_SOURCE_DIR}/${dir} targets)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      get_target_property(public ${target} VANTREL_PUBLIC_LIBRARY)
      if(public OR NOT type MATCHES "^(SHARED|MODULE)_LIBRARY$")
        continue()
      endif()
      _vantrel_program_folder_rpath(${target})
      install(TARGETS ${target} LIBRARY DESTINATION ${VANTREL_INSTALL_DIR} COMPONENT vantrel NAMELINK_SKIP)
    endforeach()
  endforeach()
endfunction()

# The program folder's link to the library folder's libinkseal, which the
# editor and vantrel-cli open by its SONAME.
function(vantrel_install_inkseal_link)
  get_target_property(soversion inkseal SOVERSION)
  set(soname libinkseal.so.${soversion})
  vantrel_install_link(${VANTREL_INSTALL_DIR}/${soname} ${CMAKE_INSTALL_LIBDIR}/${soname} vantrel)
endfunction()
