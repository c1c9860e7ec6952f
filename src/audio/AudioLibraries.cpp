/*
 * Opens SDL2 and FluidSynth at run time and fills a table of typed function pointers for each. Sdl
 * and Fluid each keep a static table with its own mutex and flag, and pass them to Once, which
 * runs the binding under the lock until it has succeeded. A library or function that cannot be
 * found throws, so a table that is returned has every field set.
 */
#include "audio/AudioLibraries.h"

#include "core/base/Error.h"

#include <dlfcn.h>
#include <mutex>
#include <string>

#ifndef ZEV_SDL2_LIBRARY
// The build may define another name. The trailing number is the library's binary interface
// version, which has to agree with the headers the pointer types come from.
#define ZEV_SDL2_LIBRARY "libSDL2-2.0.so.0"
#endif
#ifndef ZEV_FLUIDSYNTH_LIBRARY
#define ZEV_FLUIDSYNTH_LIBRARY "libfluidsynth.so.3"
#endif

namespace zev::audio {

namespace {

// Needed only while a table is being filled: the handle is not closed with the object, so the
// bound pointers outlive it.
class Library {
public:
    Library(const char* fileName, const char* what) : FileName(fileName), What(what)
    {
        // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the
        // load instead of a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded
        // afterwards.
        Handle = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
        if (!Handle) {
            // dlerror clears its message when read, so it is called once and the result kept.
            const char* why = ::dlerror();
            ThrowIo(FileName, std::string("the ") + What + " library cannot be loaded: " + (why ? why : "unknown reason"));
        }
    }
    // Never closed: callbacks and threads of the library may outlive any one player.
    template <typename F>
    void Bind(F& function, const char* name) const
    {
        void* address = ::dlsym(Handle, name);
        if (!address)
            ThrowIo(FileName, std::string("the ") + What + " library has no " + name);
        // The type comes from the table's field, and so from the library's header. The compiler
        // cannot check that the name in the text belongs to that field, so the two must be kept in
        // step by hand.
        function = reinterpret_cast<F>(address);
    }

private:
    std::string FileName;
    const char* What;
    void* Handle = nullptr;
};

// Loaded once; a failed load is tried again at the next call (the library may have been installed).
template <typename Api, typename Load>
const Api& Once(std::mutex& lock, bool& loaded, Api& api, Load load)
{
    // Taken on every call, so a second thread waits for a load under way. Once loaded, the table
    // is not written again, and callers use it without the lock.
    const std::lock_guard<std::mutex> guard(lock);
    if (!loaded) {
        load(api);
        // Reached only if the load did not throw; a table left half filled is bound again from the
        // start next time.
        loaded = true;
    }
    return api;
}

} // namespace

const SdlLibrary& Sdl()
{
    static std::mutex lock;
    static bool loaded = false;
    static SdlLibrary api{};
    // A field added to the struct needs a line here too, or it stays null.
    return Once(lock, loaded, api, [](SdlLibrary& a) {
        const Library lib(ZEV_SDL2_LIBRARY, "SDL2 audio");
        lib.Bind(a.InitSubSystem, "SDL_InitSubSystem");
        lib.Bind(a.QuitSubSystem, "SDL_QuitSubSystem");
        lib.Bind(a.GetError, "SDL_GetError");
        lib.Bind(a.GetCurrentAudioDriver, "SDL_GetCurrentAudioDriver");
        lib.Bind(a.OpenAudioDevice, "SDL_OpenAudioDevice");
        lib.Bind(a.CloseAudioDevice, "SDL_CloseAudioDevice");
        lib.Bind(a.PauseAudioDevice, "SDL_PauseAudioDevice");
        lib.Bind(a.LockAudioDevice, "SDL_LockAudioDevice");
        lib.Bind(a.UnlockAudioDevice, "SDL_UnlockAudioDevice");
        lib.Bind(a.NewAudioStream, "SDL_NewAudioStream");
        lib.Bind(a.FreeAudioStream, "SDL_FreeAudioStream");
        lib.Bind(a.AudioStreamPut, "SDL_AudioStreamPut");
        lib.Bind(a.AudioStreamGet, "SDL_AudioStreamGet");
        lib.Bind(a.AudioStreamAvailable, "SDL_AudioStreamAvailable");
        lib.Bind(a.AudioStreamFlush, "SDL_AudioStreamFlush");
        lib.Bind(a.AudioStreamClear, "SDL_AudioStreamClear");
    });
}

const FluidLibrary& Fluid()
{
    static std::mutex lock;
    static bool loaded = false;
    static FluidLibrary api{};
    // The same rule holds here: each field of the struct has its own binding.
    return Once(lock, loaded, api, [](FluidLibrary& a) {
        const Library lib(ZEV_FLUIDSYNTH_LIBRARY, "FluidSynth");
        lib.Bind(a.set_log_function, "fluid_set_log_function");
        lib.Bind(a.new_settings, "new_fluid_settings");
        lib.Bind(a.delete_settings, "delete_fluid_settings");
        lib.Bind(a.settings_setnum, "fluid_settings_setnum");
        lib.Bind(a.settings_setint, "fluid_settings_setint");
        lib.Bind(a.settings_setstr, "fluid_settings_setstr");
        lib.Bind(a.new_synth, "new_fluid_synth");
        lib.Bind(a.delete_synth, "delete_fluid_synth");
        lib.Bind(a.synth_sfload, "fluid_synth_sfload");
        lib.Bind(a.synth_system_reset, "fluid_synth_system_reset");
        lib.Bind(a.synth_write_s16, "fluid_synth_write_s16");
        lib.Bind(a.new_player, "new_fluid_player");
        lib.Bind(a.delete_player, "delete_fluid_player");
        lib.Bind(a.player_add_mem, "fluid_player_add_mem");
        lib.Bind(a.player_play, "fluid_player_play");
        lib.Bind(a.player_stop, "fluid_player_stop");
        lib.Bind(a.player_get_status, "fluid_player_get_status");
    });
}

} // namespace zev::audio
