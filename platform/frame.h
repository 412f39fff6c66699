#pragma once
// The order of one frame, the same on every backend (Engine::step):
//
//  1. time: frame time dt, elapsed time += dt
//  2. input: the backend has fed pointer and keys since the last frame
//  3. starts: components not yet started (a freshly loaded scene, in scene order)
//  4. pointer: press on the topmost taker under the pointer, else drag on the
//     held item, then release (a press and a release in one frame run both)
//  5. per-frame steps of every live component, in scene order
//  6. delayed calls and routine steps that are due, in the order they fall due
//  7. the advertising SDK's pending completions
//  8. tweens, and their completion callbacks
//  9. trigger contacts: each box that starts to overlap a trigger enters it
// 10. removed components and destroyed objects are freed
// 11. a pending scene load takes effect: the old scene ends, the new one is
//     built and announced; its components start at step 3 of the next frame
//
// A component added at run time starts at once, before its first frame.
