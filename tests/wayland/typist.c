/* A keyboard for tests on a Wayland compositor: one virtual keyboard, with
 * one keymap (the default layout's) for as long as it runs, that types the
 * keys named on each line of its standard input.
 *
 * Usage: typist   (WAYLAND_DISPLAY as for any client)
 * It prints "ready" once the compositor has its keymap; then, for each line
 * of key names separated by spaces ("s", "space", "shift+a", "Up",
 * "alt+F4"), it presses and releases each in turn and prints "typed" once
 * the compositor has them. A client such as SDL 2.26 takes the keymap of
 * the first virtual keyboard it meets only, so a scenario keeps one typist.
 */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

static struct wl_seat *seat;
static struct zwp_virtual_keyboard_manager_v1 *manager;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static void fail(const char *why) {
    fprintf(stderr, "typist: %s\n", why);
    exit(1);
}

static uint32_t now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

/* The keymap, shared with the compositor through a memory file. */
static void send_keymap(struct zwp_virtual_keyboard_v1 *keyboard, struct xkb_keymap *keymap) {
    char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t size = strlen(text) + 1;
    const int fd = memfd_create("typist-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != (ssize_t)size) fail("cannot share the keymap");
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
    close(fd);
    free(text);
}

/* The key that types the keysym on the first shift level or the second; 0
 * when the keymap has none. */
static xkb_keycode_t key_for(struct xkb_keymap *keymap, xkb_keysym_t sym, int *shifted) {
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap); ++key)
        for (int level = 0; level < 2; ++level) {
            const xkb_keysym_t *syms;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, key, 0, (xkb_level_index_t)level, &syms);
            if (count == 1 && syms[0] == sym) {
                *shifted = level;
                return key;
            }
        }
    return 0;
}

/* One key name, with its modifiers before it ("ctrl+alt+x"). */
static void type_key(struct zwp_virtual_keyboard_v1 *keyboard, struct xkb_keymap *keymap, char *name) {
    uint32_t mods = 0;
    char *plus;
    while ((plus = strchr(name, '+')) && plus[1]) {
        *plus = '\0';
        const char *mod = strcmp(name, "shift") == 0 ? XKB_MOD_NAME_SHIFT
                          : strcmp(name, "ctrl") == 0 ? XKB_MOD_NAME_CTRL
                          : strcmp(name, "alt") == 0  ? XKB_MOD_NAME_ALT
                                                      : NULL;
        if (!mod) fail("no such modifier");
        mods |= 1u << xkb_keymap_mod_get_index(keymap, mod);
        name = plus + 1;
    }
    xkb_keysym_t sym = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
    if (sym == XKB_KEY_NoSymbol) sym = xkb_keysym_from_name(name, XKB_KEYSYM_CASE_INSENSITIVE);
    int shifted = 0;
    const xkb_keycode_t key = key_for(keymap, sym, &shifted);
    if (!key) fail("no key types that");
    if (shifted) mods |= 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    zwp_virtual_keyboard_v1_modifiers(keyboard, mods, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), key - 8, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), key - 8, WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
}

int main(void) {
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) fail("no Wayland display");
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!seat || !manager) fail("the compositor offers no virtual keyboards");
    struct zwp_virtual_keyboard_v1 *keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);

    struct xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    struct xkb_keymap *keymap = context ? xkb_keymap_new_from_names(context, NULL, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
    if (!keymap) fail("no keymap");
    send_keymap(keyboard, keymap);
    wl_display_roundtrip(display);
    puts("ready");
    fflush(stdout);

    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        for (char *name = strtok(line, " \n"); name; name = strtok(NULL, " \n")) type_key(keyboard, keymap, name);
        if (wl_display_roundtrip(display) < 0) fail("the compositor went away");
        puts("typed");
        fflush(stdout);
    }
    zwp_virtual_keyboard_v1_destroy(keyboard);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
