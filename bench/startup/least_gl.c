/* The floor of the start-up benchmark: the least SDL2 program that opens a
 * 1280x720 GL ES 2 window, clears it and presents one frame, then exits. It
 * prints the monotonic clock at the moment the frame was presented. */
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <stdio.h>
#include <time.h>

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "least_gl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* w = SDL_CreateWindow("least", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext c = w ? SDL_GL_CreateContext(w) : NULL;
  if (!c) {
    fprintf(stderr, "least_gl: %s\n", SDL_GetError());
    return 1;
  }
  glClearColor(0.56f, 0.85f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(w);
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  printf("first frame at %lld ns\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
  SDL_GL_DeleteContext(c);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
