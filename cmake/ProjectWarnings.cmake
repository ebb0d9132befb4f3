# fennaru_set_warnings(<target>): the project's warning set, errors when FENNARU_WERROR is on.
function(fennaru_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
    -Wformat=2 -Werror=format-security -Wimplicit-fallthrough)
  if(FENNARU_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
