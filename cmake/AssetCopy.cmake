# fennaru_copy_assets(<target> <comment> <source> <destination> [<source> <destination> ...]):
# copies text sources kept in the repository into the asset pack (destinations relative to
# ${FENNARU_ASSET_DIR}) as one target that the `assets` target depends on.
function(fennaru_copy_assets target comment)
  set(pairs ${ARGN})
  set(outputs "")
  while(pairs)
    list(POP_FRONT pairs source destination)
    set(output ${FENNARU_ASSET_DIR}/${destination})
    get_filename_component(output_dir ${output} DIRECTORY)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
      DEPENDS ${source}
      COMMENT "${comment}"
      VERBATIM)
    list(APPEND outputs ${output})
  endwhile()
  add_custom_target(${target} DEPENDS ${outputs})
  add_dependencies(assets ${target})
endfunction()
