// What the desktop systems, Linux and Windows alike, give the tests that a browser page does not.
#include "TestSystem.h"

#include <gtest/gtest.h>

std::string mainLoopMissing() {
    return "";
}

std::string audioThreadMissing() {
    return "";
}

// GoogleTest's own capture, which copies the stream's descriptor.
void captureStderr() {
    testing::internal::CaptureStderr();
}

std::string capturedStderr() {
    return testing::internal::GetCapturedStderr();
}

void captureStdout() {
    testing::internal::CaptureStdout();
}

std::string capturedStdout() {
    return testing::internal::GetCapturedStdout();
}
