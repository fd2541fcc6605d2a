/*
 * Drives the host event pump through RunPumpStep using SDL's own queue: SDL events are pushed in,
 * and a filter that records every HostEvent it is handed shows what the pump converted and passed
 * on. With no loop installed, a step reads SDL directly; SetPumpStepProc replaces that with a
 * callback, which must be cleared afterwards. FlushHostEvents drops queued presses of one kind
 * before they are pumped.
 */
#include "platform/WinEvents.h"
#include "platform/WinKeys.h"
#include "platform/host/CHostEventQueue.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
// Filter for RunPumpStep: pEvents must point to a std::vector<HostEvent>; the filter keeps every
// event and returns true.
bool Record(const HostEvent& event, void* pEvents)
{
    static_cast<std::vector<HostEvent>*>(pEvents)->push_back(event);
    return true;
}

// ASSERT_EQ inside a void helper returns only from the helper, so a failed push is reported but
// the calling test goes on.
void PushKey(SDL_Keycode key)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    ASSERT_EQ(1, SDL_PushEvent(&event));
}
}

TEST(WinEvents, ModalStepWithoutAnApplicationHandsEventsToTheFilter)
{
    ASSERT_TRUE(CHostEventQueue::Init());
    // Empties SDL's queue so that only the pushed key can reach the step.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PushKey(SDLK_ESCAPE);
    std::vector<HostEvent> events;
    EXPECT_TRUE(RunPumpStep(Record, &events, 0));
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(HOSTEVENT_KEYDOWN, events[0].nKind);
    // The pump translates SDL's Escape keycode into both the character and the virtual-key code.
    EXPECT_EQ(KEYCHAR_ESCAPE, events[0].chChar);
    EXPECT_EQ(VKEY_ESCAPE, events[0].nKeyCode);

    // Nothing queued: the step times out and hands out nothing.
    events.clear();
    EXPECT_TRUE(RunPumpStep(Record, &events, 0));
    EXPECT_TRUE(events.empty());
}

TEST(WinEvents, ModalStepGoesThroughTheInstalledLoop)
{
    struct Loop
    {
        int nSteps = 0;
        HOSTEVENTFILTER pfnSeen = nullptr;
    } loop;
    SetPumpStepProc(
        [](HOSTEVENTFILTER pfnFilter, void*, void* pLoop) {
            Loop* p = static_cast<Loop*>(pLoop);
            p->nSteps++;
            p->pfnSeen = pfnFilter;
            return p->nSteps < 2; // the second step finds the loop told to quit
        },
        &loop);
    EXPECT_TRUE(RunPumpStep(Record, nullptr, 0));
    EXPECT_FALSE(RunPumpStep(Record, nullptr, 0));
    EXPECT_EQ(2, loop.nSteps);
    EXPECT_EQ(&Record, loop.pfnSeen);
    // Clears the installed loop so later tests pump SDL directly again.
    SetPumpStepProc(nullptr, nullptr);
}

TEST(WinEvents, FlushDropsQueuedPressesOfOneKind)
{
    ASSERT_TRUE(CHostEventQueue::Init());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event press;
    SDL_zero(press);
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.clicks = 1;

    struct Case
    {
        UINT uKind;
        int nLeftKind; // the one event kind left in the queue
    } cases[] = {{WM_LBUTTONDOWN, HOSTEVENT_KEYDOWN}, {WM_KEYDOWN, HOSTEVENT_MOUSEDOWN}};
    for (const Case& c : cases)
    {
        PushKey(SDLK_a);
        ASSERT_EQ(1, SDL_PushEvent(&press));
        FlushHostEvents(c.uKind);
        std::vector<HostEvent> events;
        // Steps until SDL's queue is empty, so the next case starts with nothing queued.
        while (RunPumpStep(Record, &events, 0) && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        {
        }
        ASSERT_EQ(1u, events.size()) << c.uKind;
        EXPECT_EQ(c.nLeftKind, events[0].nKind) << c.uKind;
    }
}
