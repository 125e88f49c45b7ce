#pragma once
// The layers of the stack are module-level data that the worker runs. The worker holds this
// lock for each pass of the stack's polls and for each received byte it hands to the framer;
// every other thread that touches the layers (Initialise starting them, Output handing a request
// to the application channel) holds it too, so the worker never sees a half-written request and
// a second object's Initialise never races a running worker.
#include <mutex>

namespace ZandrellIrDA {

std::mutex& StackMutex();

}  // namespace ZandrellIrDA
