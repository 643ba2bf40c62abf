# vantrel_soname(<var> <library>...): the name the dynamic loader knows the
# first shared library of the list by (its SONAME), for a library that is
# opened at its first use instead of being linked. Each name is kept in the
# global property VANTREL_LOADED_LIBRARIES, since no binary names such a
# library for the packages' dependencies.
function(vantrel_soname var)
  foreach(library ${ARGN})
    if(library MATCHES "\\.so(\\.|$)" AND EXISTS "${library}")
      execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${library}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
      if(NOT failed AND dump MATCHES "SONAME +([^ \n]+)")
        set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
        set_property(GLOBAL APPEND PROPERTY VANTREL_LOADED_LIBRARIES ${CMAKE_MATCH_1})
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "No shared library with a SONAME among: ${ARGN}")
endfunction()
