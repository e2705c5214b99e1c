#include "platform/display.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/log.h"
#include "engine/stage.h"
#include "platform/backdrop.h"
#include "platform/renderer_choice.h"
#include "platform/sdl_painter.h"

namespace zerov {
namespace {

/// The textures' budget at 1280 pixels of width; it grows with the window.
constexpr double kTextureBytes = 28 << 20;

/// Keeps SDL's video running for as long as it lives.
struct Video {
  Video() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    // Without a display SDL falls back on drivers that show nothing.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") throw std::runtime_error("no display found");
  }
  ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

/// The name of the OpenGL implementation that a window of this process would draw with; nothing
/// when OpenGL cannot be had. Loads the driver into this process, for good.
std::optional<std::string> opengl_name_here() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
  std::optional<std::string> name;
  if (SDL_Window* window =
          SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
      constexpr unsigned kGlRenderer = 0x1F01;
      using GetString = const unsigned char* (*)(unsigned);
      const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      if (const unsigned char* text = get_string ? get_string(kGlRenderer) : nullptr)
        name = reinterpret_cast<const char*>(text);
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return name;
}

/// The same, asked by a short-lived process of its own, so that a driver that turns out to run
/// on the processor never stays loaded here with its threads and some 60 MB. Only before this
/// process's video starts, whose connection to the display a child would share; after it, here.
std::optional<std::string> ask_opengl() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return opengl_name_here();
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    const std::string name = opengl_name_here().value_or("");
    _exit(write(ends[1], name.data(), name.size()) == ssize_t(name.size()) ? 0 : 1);
  }
  close(ends[1]);
  // A driver that hangs costs the start a few seconds, not the window.
  constexpr auto kPatience = std::chrono::seconds(5);
  const auto end = std::chrono::steady_clock::now() + kPatience;
  std::string name;
  bool ended = false;
  while (child > 0 && !ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd ready{.fd = ends[0], .events = POLLIN, .revents = 0};
    if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0) break;
    char chunk[256];
    const ssize_t size = read(ends[0], chunk, sizeof chunk);
    if (size > 0) name.append(chunk, std::size_t(size));
    // The name is short: a driver that writes on is not believed.
    ended = size <= 0 || name.size() > 1024;
  }
  close(ends[0]);
  if (child > 0) {
    if (!ended) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  }
  if (name.empty() || name.size() > 1024) return std::nullopt;
  return name;
}

/// The renderer that SDL_RENDER_DRIVER names, unless `honour_asked` is false, else SDL's first
/// choice, unless that is OpenGL on the processor: then the software renderer, which costs far
/// less at rest. Decided before the window's video starts; logged once made.
RendererChoice pick_renderer(bool honour_asked = true) {
  std::vector<std::string> drivers;
  for (int n = 0; n < SDL_GetNumRenderDrivers(); ++n) {
    SDL_RendererInfo info{};
    drivers.emplace_back(SDL_GetRenderDriverInfo(n, &info) == 0 ? info.name : "");
  }
  const char* asked = honour_asked ? SDL_GetHint(SDL_HINT_RENDER_DRIVER) : nullptr;
  return choose_renderer(asked ? asked : "", drivers, ask_opengl);
}

SDL_Renderer* make_renderer(SDL_Window& window, RendererChoice choice) {
  // The window's pixels go to the screen as they are, a changed part at a time, rather than
  // through a texture of another renderer, which would copy the whole frame each time.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const std::string asked = hint ? hint : "";
  if (choice.unknown_asked) {
    log_warning("SDL_RENDER_DRIVER=" + asked +
                " names no renderer of this SDL: choosing as "
                "without it");
  }
  SDL_Renderer* made = SDL_CreateRenderer(&window, choice.index, 0);
  if (!made && choice.as_asked) {
    log_warning("SDL_RENDER_DRIVER=" + asked + " cannot draw here: choosing as without it");
    choice = pick_renderer(false);
    made = SDL_CreateRenderer(&window, choice.index, 0);
  }
  if (!made && choice.index >= 0) made = SDL_CreateRenderer(&window, -1, 0);
  SDL_RendererInfo info{};
  if (made && SDL_GetRendererInfo(made, &info) == 0) {
    log_trace(std::string("drawing with the ") + info.name + " renderer: " + choice.reason);
  }
  return made;
}

void press_key(Stage& stage, const SDL_Keysym& key) {
  static const std::map<SDL_Keycode, Key> kKeys{
      {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter}, {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_DELETE, Key::Delete}, {SDLK_LEFT, Key::Left},      {SDLK_RIGHT, Key::Right},
      {SDLK_HOME, Key::Home},     {SDLK_END, Key::End}};
  if (key.sym == SDLK_v && (key.mod & (KMOD_CTRL | KMOD_GUI))) {
    const std::unique_ptr<char, Freed<SDL_free>> clipboard(SDL_GetClipboardText());
    stage.type(clipboard.get());
  } else if (const auto found = kKeys.find(key.sym); found != kKeys.end()) {
    stage.key(found->second);
  }
}

}  // namespace

struct Display::State {
  std::optional<Video> video;
  std::unique_ptr<SDL_Window, Freed<SDL_DestroyWindow>> window;
  Surface memory;
  Renderer renderer;
  std::optional<TextureCache> textures;
  std::optional<Backdrop> backdrop;
  Viewport viewport;
  const Assets* pictures = nullptr;
  DrawList shown;
  bool stale = true;  ///< the same list would not give the same frame
  long frames_drawn = 0;
  bool on_window_surface = false;  ///< a software renderer on the window's pixels

  /// Shows the frame, or only its parts that changed when the renderer draws on the window's
  /// pixels.
  void present(const std::vector<SDL_Rect>& changed) {
    if (!on_window_surface) return SDL_RenderPresent(renderer.get());
    SDL_RenderFlush(renderer.get());
    if (!changed.empty())
      SDL_UpdateWindowSurfaceRects(window.get(), changed.data(), int(changed.size()));
  }

  void start(SDL_Renderer* made, const Assets& assets, Uint32 format) {
    pictures = &assets;
    renderer.reset(checked(made));
    textures.emplace(*renderer, assets);
    backdrop.emplace(*renderer, *textures, format);
    fit();
  }

  void fit() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer.get(), &width, &height);
    viewport = Viewport::fitted(width, height);
    backdrop->forget();
    stale = true;
  }

  /// Mouse positions are in window points, which a dense screen draws as several pixels.
  Vec2 point_at(int x, int y) const {
    int points = 1;
    int pixels = 1;
    SDL_GetWindowSize(window.get(), &points, nullptr);
    SDL_GetRendererOutputSize(renderer.get(), &pixels, nullptr);
    return viewport.to_design(Vec2(x, y) * (double(pixels) / points));
  }
};

Display::Display(std::unique_ptr<State> state) : state_(std::move(state)) {}
Display::~Display() = default;

std::unique_ptr<Display> Display::open_window(const Assets& assets, const std::string& title,
                                              int width, int height) {
  auto state = std::make_unique<State>();
  const RendererChoice choice = pick_renderer();
  state->video.emplace();
  state->window.reset(
      checked(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI)));
  SDL_SetWindowMinimumSize(state->window.get(), 640, 320);
  state->start(make_renderer(*state->window, choice), assets,
               SDL_GetWindowPixelFormat(state->window.get()));
  state->on_window_surface = is_software(*state->renderer);
  return std::unique_ptr<Display>(new Display(std::move(state)));
}

std::unique_ptr<Display> Display::offscreen(const Assets& assets, int width, int height) {
  auto state = std::make_unique<State>();
  state->memory = make_surface(width, height);
  state->start(SDL_CreateSoftwareRenderer(state->memory.get()), assets,
               state->memory->format->format);
  return std::unique_ptr<Display>(new Display(std::move(state)));
}

Size Display::design_size() const { return state_->viewport.design; }

std::optional<Size> Display::picture_size(const std::string& path) {
  const PictureFile* file = state_->textures->picture_file(path);
  return file ? std::optional(file->size) : std::nullopt;
}

double Display::text_width(std::string_view line, const Font& font) {
  return state_->textures->fonts().width(line, font);
}

void Display::draw(const DrawList& list) {
  State& state = *state_;
  state.backdrop->next_frame();
  if (!state.stale && list == state.shown) return;
  const DrawList before = std::exchange(state.shown, list);

  SDL_Renderer& renderer = *state.renderer;
  const std::size_t first = first_in_sight(renderer, *state.textures, state.viewport, list);
  state.present(state.backdrop->paint(list, before, first, state.viewport));

  const double density = std::max(1.0, state.viewport.density);
  state.stale = state.textures->end_frame(kTextureBytes * density * density);
  ++state.frames_drawn;
}

void Display::reload() {
  state_->textures->clear();
  state_->backdrop->forget();
  state_->stale = true;
}

void Display::reload_picture(const std::string& path) {
  state_->textures->forget(path);
  state_->backdrop->forget();
  state_->stale = true;
}

void Display::resize(int width, int height) {
  State& state = *state_;
  if (state.window) {
    SDL_SetWindowSize(state.window.get(), width, height);
    return state.fit();
  }
  // A software renderer draws into its one surface for life: a new surface needs a new one.
  const Uint32 format = state.memory->format->format;
  state.backdrop.reset();
  state.textures.reset();
  state.renderer.reset();
  state.memory = make_surface(width, height);
  state.start(SDL_CreateSoftwareRenderer(state.memory.get()), *state.pictures, format);
}

void Display::pump_events(Stage& stage) {
  State& state = *state_;
  for (SDL_Event event; !stage.quitting() && SDL_PollEvent(&event);) {
    switch (event.type) {
      case SDL_QUIT: stage.quit(); break;
      case SDL_WINDOWEVENT: state.fit(); break;
      case SDL_RENDER_DEVICE_RESET: reload(); break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        stage.press(state.point_at(event.button.x, event.button.y));
        break;
      case SDL_MOUSEMOTION:
        stage.touch().move(state.point_at(event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        stage.touch().release(state.point_at(event.button.x, event.button.y));
        break;
      case SDL_MOUSEWHEEL:
        stage.touch().wheel(state.point_at(event.wheel.mouseX, event.wheel.mouseY),
                            event.wheel.preciseY - event.wheel.preciseX);
        break;
      case SDL_TEXTINPUT: stage.type(event.text.text); break;
      case SDL_KEYDOWN: press_key(stage, event.key.keysym); break;
      case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_ESCAPE) stage.key(Key::Back);
        break;
    }
  }
}

long Display::frames_drawn() const { return state_->frames_drawn; }

long Display::textures_made() const { return state_->textures->textures_made(); }

bool Display::save_png(const DrawList& list, const std::string& file) {
  if (!state_->memory) return false;
  draw(list);
  draw(list);
  const Surface flat(SDL_ConvertSurfaceFormat(state_->memory.get(), SDL_PIXELFORMAT_RGB24, 0));
  return flat && IMG_SavePNG(flat.get(), file.c_str()) == 0;
}

Color Display::color_at(Vec2 point) const {
  const SDL_Rect place = state_->viewport.to_pixels(Rect{point, {}});
  const SDL_Rect one{place.x, place.y, 1, 1};
  Color color;
  SDL_RenderReadPixels(state_->renderer.get(), &one, SDL_PIXELFORMAT_RGB24, &color, 3);
  return color;
}

}  // namespace zerov
