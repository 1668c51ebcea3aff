// The hand-over of event handlers and the end of the loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_host.h"

namespace {

// Handlers are plain functions, so the tests steer and observe them through these globals.
// Comparing the whole list also catches an extra, absent or misplaced call.
std::vector<std::string> calls;
EventHandler handOverTo = nullptr;
bool closeOnKey = false;

int Second(int type, int par1, int) {
    calls.push_back("second " + std::to_string(type) + " " + std::to_string(par1));
    return 0;
}

int First(int type, int par1, int) {
    calls.push_back("first " + std::to_string(type) + " " + std::to_string(par1));
    // The line pushed after SetEventHandler proves the order: a hand-over made at once would put
    // the next handler's show line ahead of it.
    if (type == EventKeyPress && handOverTo) {
        SetEventHandler(handOverTo);
        // The hand-over waits until this call returns.
        calls.push_back(std::string("still first, next is ") +
                        (GetEventHandler() == handOverTo ? "set" : "unset"));
    }
    if (type == EventKeyPress && closeOnKey) CloseApp();
    return 0;
}

// Hands over again from inside its own show event, so one key press leads through two hand-overs.
int Chain(int type, int, int) {
    calls.push_back("chain " + std::to_string(type));
    if (type == EventShow) SetEventHandler(Second);
    return 0;
}

class EventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetTestHost();
        // The globals outlive a test, so each one starts by clearing what the last left.
        calls.clear();
        handOverTo = nullptr;
        closeOnKey = false;
    }
};

TEST_F(EventsTest, MainSendsShowFirst) {
    InkViewMain(First);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 23 0"}));
}

TEST_F(EventsTest, HandOverTakesEffectWhenTheHandlerReturns) {
    InkViewMain(First);
    handOverTo = Second;
    DeliverEvent(EventKeyPress, KeyOk, 0);
    DeliverEvent(EventKeyPress, KeyUp, 0);
    // The key press that caused the hand-over is not repeated to Second, which gets a show event
    // (23) and then the next key, 25 with 17 for KeyUp.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 23 0", "first 25 10", "still first, next is set",
                                               "second 23 0", "second 25 17"}));
}

TEST_F(EventsTest, HandOversMadeOnShowAreFollowedToTheEnd) {
    InkViewMain(First);
    handOverTo = Chain;
    DeliverEvent(EventKeyPress, KeyOk, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 23 0", "first 25 10", "still first, next is set",
                                               "chain 23", "second 23 0"}));
    EXPECT_EQ(GetEventHandler(), &Second);
}

TEST_F(EventsTest, CloseAppEndsTheLoopAfterTheCurrentCall) {
    InkViewMain(First);
    closeOnKey = true;
    // First sets the next handler before it calls CloseApp, so a hand-over is pending when the
    // loop ends.
    handOverTo = Second;
    DeliverEvent(EventKeyPress, KeyOk, 0);
    DeliverEvent(EventKeyPress, KeyOk, 0);
    EXPECT_TRUE(AppClosing());
    // The call that closed ran to its end; no show event, no later events.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 23 0", "first 25 10", "still first, next is set"}));
}

}  // namespace
