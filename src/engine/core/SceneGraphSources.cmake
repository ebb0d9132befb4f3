# The scene graph, director and frame loop, scheduler and event dispatch.
target_sources(engine_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AutoreleasePool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Director.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventListenerCustom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventListenerKeyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventListenerTouchAllAtOnce.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventListenerTouchOneByOne.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Node.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NodeDescription.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ref.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scheduler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Touch.cpp
)
