# project_set_warnings(<target>): the project's warning set, errors when FENNARU_WERROR is on.
function(project_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wformat=2 -Werror=format-security -Wimplicit-fallthrough
    # GCC 12 reports overlaps that cannot happen inside std::string's own replace and insert when
    # optimising (GCC bug 105329); the warning says nothing about our code.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  if(FENNARU_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The former name, for branches written before the rename.
function(fennaru_set_warnings target)
  project_set_warnings(${target})
endfunction()
