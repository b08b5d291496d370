# One CMake object library per folder of src/, each compiled against a view of the source tree
# that holds only its own folder and the folders it declares (with theirs), so that an include
# of a higher layer fails to build instead of creeping in.
#
#   stagehand_area(<path below src/> [DEPS <paths>...] [LIBS <link libraries>...])
#
# Sources are the .cpp files of the folder itself (not of its sub-folders). A folder without
# .cpp files becomes a header-only interface library. Since the view shows an area's folder with
# everything in it, a folder inside an area must itself be an area that the outer one depends
# on; any other is refused, so that nothing below an area is included past the dependency rule.

set(STAGEHAND_VIEWS_DIR ${CMAKE_BINARY_DIR}/views)
set_property(GLOBAL PROPERTY STAGEHAND_AREAS "")

function(stagehand_area_target out path)
  string(REPLACE "/" "_" name "${path}")
  set(${out} sh_${name} PARENT_SCOPE)
endfunction()

function(stagehand_area path)
  cmake_parse_arguments(AREA "" "" "DEPS;LIBS" ${ARGN})
  stagehand_area_target(target ${path})
  set(dir ${CMAKE_SOURCE_DIR}/src/${path})

  # the closure of what this area may see: itself and its dependencies, transitively
  set(visible ${path})
  foreach(dep IN LISTS AREA_DEPS)
    get_property(dep_visible GLOBAL PROPERTY STAGEHAND_VISIBLE_${dep})
    if(NOT DEFINED dep_visible OR dep_visible STREQUAL "")
      message(FATAL_ERROR "area ${path} depends on ${dep}, which is not defined before it")
    endif()
    list(APPEND visible ${dep_visible})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  list(SORT visible)
  set_property(GLOBAL PROPERTY STAGEHAND_VISIBLE_${path} "${visible}")

  # the view exposes every folder inside this one: each must be a dependency of this area
  file(GLOB inner LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  foreach(folder IN LISTS inner)
    if(IS_DIRECTORY ${dir}/${folder})
      list(FIND visible ${path}/${folder} at)
      if(at EQUAL -1)
        message(FATAL_ERROR "area ${path} holds the folder ${folder}, which its view would expose past the "
          "dependency rule: make ${path}/${folder} an area that ${path} depends on, or move it out of ${path}")
      endif()
    endif()
  endforeach()

  # the view: a folder of links to the visible source folders; a folder whose parent is
  # already linked is seen through it
  set(view ${STAGEHAND_VIEWS_DIR}/${target})
  file(REMOVE_RECURSE ${view})
  set(linked "")
  foreach(v IN LISTS visible)
    set(covered FALSE)
    foreach(l IN LISTS linked)
      string(FIND "${v}/" "${l}/" at)
      if(at EQUAL 0)
        set(covered TRUE)
      endif()
    endforeach()
    if(NOT covered)
      get_filename_component(parent ${view}/${v} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${v} ${view}/${v} SYMBOLIC)
      list(APPEND linked ${v})
    endif()
  endforeach()

  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(dep_targets "")
  foreach(dep IN LISTS AREA_DEPS)
    stagehand_area_target(dep_target ${dep})
    list(APPEND dep_targets ${dep_target})
  endforeach()

  if(sources)
    add_library(${target} OBJECT ${sources})
    target_include_directories(${target} PRIVATE ${view})
    target_link_libraries(${target} PUBLIC ${dep_targets} ${AREA_LIBS})
    set_property(GLOBAL APPEND PROPERTY STAGEHAND_AREAS ${target})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${dep_targets} ${AREA_LIBS})
  endif()
endfunction()
