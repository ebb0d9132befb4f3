# Tests of the scene graph, director and frame loop, scheduler and event dispatch.
list(APPEND FENNARU_CORE_TEST_SOURCES
  DirectorTest.cpp
  EventDispatcherTest.cpp
  LifetimeTest.cpp
  NodeTreeTest.cpp
  SchedulerTest.cpp
  TestDriverTest.cpp
)
