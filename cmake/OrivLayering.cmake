# The platform layer stands in for outside libraries: it sits below every
# deliverable and must not depend on one. oriv_check_platform_layering(),
# called once every folder has been added, fails the configuration when a
# target under Platform/ links (directly or through other targets) a target of
# a deliverable, sees a deliverable's folder among its include directories, or
# when a source under Platform/ includes a deliverable's header. The include
# scan also runs as a build step, so an include added later fails the build
# of the platform targets without a new configuration.

include("${CMAKE_CURRENT_LIST_DIR}/OrivPlatformIncludes.cmake")

# Folders of the deliverables above the platform layer.
set(ORIV_LAYERING_ABOVE UIPlatform Framework Studio RoadsHighwaysUi WaterAndUtility BridgeStructure Styles
    GyrantUI)
# signals::signal is header-only, depends on nothing and is compiled into
# every library, the platform layer included.
set(ORIV_LAYERING_ALLOWED Oriv_Signals)

function(_oriv_layering_targets dir out)
  get_property(_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    _oriv_layering_targets("${_sub}" _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# The first folder of `path` below the project, or "" outside it.
function(_oriv_layering_root path out)
  file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${path}")
  if(_rel MATCHES "^\\.\\./" OR _rel STREQUAL "..")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "/.*" "" _root "${_rel}")
  set(${out} "${_root}" PARENT_SCOPE)
endfunction()

function(oriv_check_platform_layering)
  set(_problems "")
  _oriv_layering_targets("${PROJECT_SOURCE_DIR}" _all)

  set(_platform "")
  set(_above "")
  set(_allowedDirs "")
  foreach(_t IN LISTS _all)
    get_target_property(_dir ${_t} SOURCE_DIR)
    _oriv_layering_root("${_dir}" _root)
    if(_t IN_LIST ORIV_LAYERING_ALLOWED)
      list(APPEND _allowedDirs "${_dir}")
    elseif(_root STREQUAL "Platform")
      list(APPEND _platform ${_t})
    elseif(_root IN_LIST ORIV_LAYERING_ABOVE)
      list(APPEND _above ${_t})
      set(_rootOf_${_t} "${_root}")
    endif()
  endforeach()

  foreach(_t IN LISTS _platform)
    # Every target reached through the link interface, ours only.
    set(_queue ${_t})
    set(_seen ${_t})
    while(_queue)
      list(POP_FRONT _queue _from)
      set(_links "")
      foreach(_prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(_value ${_from} ${_prop})
        if(_value)
          list(APPEND _links ${_value})
        endif()
      endforeach()
      # Names hide inside generator expressions ($<LINK_ONLY:...>).
      string(REGEX MATCHALL "[A-Za-z0-9_.+-]+" _names "${_links}")
      foreach(_name IN LISTS _names)
        if(_name IN_LIST _seen OR NOT _name IN_LIST _all)
          continue()
        endif()
        list(APPEND _seen ${_name})
        if(_name IN_LIST _above)
          if(_from STREQUAL _t)
            list(APPEND _problems "${_t} links ${_name} (${_rootOf_${_name}}/)")
          else()
            list(APPEND _problems "${_t} links ${_name} (${_rootOf_${_name}}/) through ${_from}")
          endif()
        elseif(NOT _name IN_LIST ORIV_LAYERING_ALLOWED)
          list(APPEND _queue ${_name})
        endif()
      endforeach()
    endwhile()

    foreach(_prop INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(_dirs ${_t} ${_prop})
      if(NOT _dirs)
        continue()
      endif()
      foreach(_dir IN LISTS _dirs)
        string(REGEX REPLACE "^\\$<BUILD_INTERFACE:(.*)>$" "\\1" _dir "${_dir}")
        if(_dir IN_LIST _allowedDirs OR NOT IS_ABSOLUTE "${_dir}")
          continue()
        endif()
        _oriv_layering_root("${_dir}" _root)
        if(_root IN_LIST ORIV_LAYERING_ABOVE)
          list(APPEND _problems "${_t} has the include directory ${_dir} (${_root}/)")
        endif()
      endforeach()
    endforeach()
  endforeach()

  oriv_scan_platform_includes("${PROJECT_SOURCE_DIR}/Platform" "${ORIV_LAYERING_ABOVE}" _includeProblems)
  list(APPEND _problems ${_includeProblems})

  if(_problems)
    list(JOIN _problems "\n  " _text)
    message(FATAL_ERROR "The platform layer depends on a deliverable above it:\n  ${_text}")
  endif()

  # The same scan at build time, ahead of every platform target.
  if(_platform)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/Platform/*.h" "${PROJECT_SOURCE_DIR}/Platform/*.hpp"
      "${PROJECT_SOURCE_DIR}/Platform/*.cpp" "${PROJECT_SOURCE_DIR}/Platform/*.c")
    set(_stamp "${PROJECT_BINARY_DIR}/oriv_platform_layering.stamp")
    # A list would be split into arguments on the way: pass it with "|".
    string(REPLACE ";" "|" _aboveArg "${ORIV_LAYERING_ABOVE}")
    add_custom_command(OUTPUT "${_stamp}"
      COMMAND "${CMAKE_COMMAND}" "-DORIV_SCAN_DIR=${PROJECT_SOURCE_DIR}/Platform"
              "-DORIV_SCAN_ABOVE=${_aboveArg}" "-DORIV_SCAN_STAMP=${_stamp}"
              -P "${ORIV_PLATFORM_INCLUDES_SCRIPT}"
      DEPENDS ${_sources} "${ORIV_PLATFORM_INCLUDES_SCRIPT}"
      COMMENT "Checking that the platform layer includes no deliverable"
      VERBATIM)
    add_custom_target(oriv_platform_layering ALL DEPENDS "${_stamp}")
    foreach(_t IN LISTS _platform)
      add_dependencies(${_t} oriv_platform_layering)
    endforeach()
  endif()
endfunction()
