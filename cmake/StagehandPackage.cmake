# The installed package for game-module authors. `cmake --install <build> --prefix P` puts
#   P/include/stagehand/      every header below src/ with its include path, and the generated
#                             public headers (the framework fingerprint among them)
#   P/lib/libstagehand.so
#   P/lib/cmake/Stagehand/    StagehandConfig.cmake, its version file and the exported target
# so that a module's CMakeLists.txt needs only find_package(Stagehand) and a link to
# Stagehand::stagehand. A module built so includes the installed fingerprint header and carries
# the fingerprint of the framework build that was installed, as one built in the tree does.
#
#   stagehand_install_package(<library target>)   (after every area is defined)
#
# Nothing here names an area or a third-party library: the headers are globbed at install time,
# and what the package must find is read off the areas' link interfaces.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(STAGEHAND_PACKAGE_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/stagehand)
set(STAGEHAND_PACKAGE_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Stagehand)

# Walks the link interfaces from the given targets. Targets of this project (the areas) are
# followed; everything else they link is third-party and lands in <libraries_out>. The areas'
# public include directories inside the build tree (generated headers) land in <generated_out>.
function(stagehand_package_walk libraries_out generated_out)
  set(pending ${ARGN})
  set(seen "")
  set(libraries "")
  set(generated "")
  while(pending)
    list(POP_FRONT pending item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    # an area's imported targets are not visible from here; they count as third-party all the same
    if(TARGET ${item})
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        set(item ${aliased})
      endif()
      get_target_property(imported ${item} IMPORTED)
      if(NOT imported)
        get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
        if(links)
          list(APPEND pending ${links})
        endif()
        get_target_property(includes ${item} INTERFACE_INCLUDE_DIRECTORIES)
        foreach(dir IN LISTS includes)
          string(FIND "${dir}/" "${CMAKE_BINARY_DIR}/" at)
          if(at EQUAL 0)
            list(APPEND generated ${dir})
          endif()
        endforeach()
        continue()
      endif()
    endif()
    list(APPEND libraries ${item})
  endwhile()
  list(REMOVE_DUPLICATES libraries)
  list(REMOVE_DUPLICATES generated)
  set(${libraries_out} ${libraries} PARENT_SCOPE)
  set(${generated_out} ${generated} PARENT_SCOPE)
endfunction()

# The lines of the package configuration that find the third-party libraries again on the
# module author's machine: pkg-config targets with the modules this build asked pkg-config for,
# other imported targets (<Package>::<Name>) with find_dependency(<Package>), their names other
# than the package's own as components. Plain library names and flags need nothing found. Told
# apart by name: an area's imported targets are not visible from here.
function(stagehand_package_dependency_lines out)
  set(lines "")
  set(packages "")
  foreach(library IN LISTS ARGN)
    if(library MATCHES "^PkgConfig::(.+)$")
      set(prefix ${CMAKE_MATCH_1})
      # FindPkgConfig keeps the arguments of each check in this cache entry; without it the
      # package could not name the modules, so say so at configure time
      set(arguments "${__pkg_config_arguments_${prefix}}")
      if(arguments STREQUAL "")
        message(FATAL_ERROR "the Stagehand package cannot tell which pkg-config modules ${library} stands for")
      endif()
      list(REMOVE_ITEM arguments REQUIRED QUIET GLOBAL IMPORTED_TARGET NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH)
      list(JOIN arguments " " modules)
      string(APPEND lines "stagehand_find_pkg_config(${prefix} ${modules})\n")
    elseif(library MATCHES "^([^:]+)::(.+)$")
      set(package ${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_2})
      list(APPEND packages ${package})
      if(NOT name STREQUAL package)
        list(APPEND components_${package} ${name})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES packages)
  foreach(package IN LISTS packages)
    if(components_${package})
      list(REMOVE_DUPLICATES components_${package})
      list(JOIN components_${package} " " components)
      string(APPEND lines "find_dependency(${package} COMPONENTS ${components})\n")
    else()
      string(APPEND lines "find_dependency(${package})\n")
    endif()
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(stagehand_install_package library)
  get_property(areas GLOBAL PROPERTY STAGEHAND_AREAS)
  stagehand_package_walk(third_party generated ${areas})

  # inside the build the areas carry these; the installed target carries them itself, and the
  # instrumentation too, since a module runs inside the instrumented host
  target_link_libraries(${library} INTERFACE "$<INSTALL_INTERFACE:${third_party}>")
  target_compile_options(${library} INTERFACE "$<INSTALL_INTERFACE:${STAGEHAND_INSTRUMENT_COMPILE_OPTIONS}>")
  target_link_options(${library} INTERFACE "$<INSTALL_INTERFACE:${STAGEHAND_INSTRUMENT_LINK_OPTIONS}>")

  install(TARGETS ${library} EXPORT StagehandTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${STAGEHAND_PACKAGE_INCLUDE_DIR})
  # globbed when the install runs, so a new area's headers need no edit here; the same set the
  # fingerprint is made of
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/ DESTINATION ${STAGEHAND_PACKAGE_INCLUDE_DIR}
    FILES_MATCHING PATTERN "*.h")
  foreach(dir IN LISTS generated)
    install(DIRECTORY ${dir}/ DESTINATION ${STAGEHAND_PACKAGE_INCLUDE_DIR} FILES_MATCHING PATTERN "*.h")
  endforeach()

  install(EXPORT StagehandTargets NAMESPACE Stagehand:: DESTINATION ${STAGEHAND_PACKAGE_CONFIG_DIR})
  stagehand_package_dependency_lines(STAGEHAND_PACKAGE_DEPENDENCIES ${third_party})
  set(config_dir ${CMAKE_BINARY_DIR}/package)
  configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/StagehandConfig.cmake.in
    ${config_dir}/StagehandConfig.cmake INSTALL_DESTINATION ${STAGEHAND_PACKAGE_CONFIG_DIR})
  write_basic_package_version_file(${config_dir}/StagehandConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
  install(FILES ${config_dir}/StagehandConfig.cmake ${config_dir}/StagehandConfigVersion.cmake
    DESTINATION ${STAGEHAND_PACKAGE_CONFIG_DIR})
endfunction()
