// Drives a browser from Debian's packages for the web build's tests and
// benchmark (tests/scenarios/browser.py): `node browser.js ENGINE`, then one JSON
// command a line on standard input, one JSON answer a line on standard
// output ({"error": ...} when a command fails). No driver downloads a
// browser: each is given Debian's.
//   chromium  /usr/bin/chromium, headless, through playwright-core
//   firefox   /usr/bin/firefox-esr, headless, through puppeteer-core over
//             WebDriver BiDi
//   webkit    WebKitGTK's MiniBrowser (on the X display in DISPLAY) through
//             its WebDriver, WebKitWebDriver, and selenium-webdriver
//
// Commands (op and its fields):
//   open {url, now, width, height, scale, touch, profile}  a new page, its window
//       width x height CSS pixels (900 x 720 when left out) at the device
//       pixel ratio scale (1), a phone's or tablet's touch screen with
//       touch, its wall clock standing at now (ms since 1970; the real one
//       when left out); answers once it loaded, with fixed: whether the
//       clock is the one given. With profile (Chromium), in a browser
//       profile of its own on disk, as a player's: not the incognito one
//       of every other page, where the browser offers no install. The
//       page notes when each key press came
//       (the event's timeStamp), when the game's canvas changed
//       (performance.now() after each putImageData), how many timers it set,
//       its errors, and what its Content-Security-Policy refused
//       ("directive blocked-url")
//   noted               those notes: {keys, puts, timers, errors, refused,
//       shown}, shown: when the page was shown again after it was hidden;
//       and holding, whether timers that come due wait (set it in the page;
//       globalThis.__zorvantaRelease() runs them and ends it)
//   hide, show          another tab brought in front of the page's, hiding
//       it, and the page's brought back in front (Firefox)
//   keys {names}        presses each key in turn (W3C key values, with
//       modifiers before them: "Shift+KeyA", "Alt+x", "ArrowUp", " ")
//   type {text}         each character typed by a key of its own, as a
//       layout that has it types it, not waiting for one to be taken
//       before the next
//   tap {selector}      taps the element with a finger
//   ratio {scale}       the device pixel ratio changes to scale, as a zoom
//       changes it (Chromium)
//   pixels {x0, y0, x1, y1, canvas}  the pixels x0..x1 by y0..y1 of the
//       game's canvas (or of the canvas with the id given), RGBA, base64
//   evaluate {expression}    the expression's value in the page
//   reload              loads the page again, as a new visit; answers once
//       it loaded
//   go {url}            loads url in the page open, as a visit from its
//       address bar (the same profile, its caches and workers); answers
//       once it loaded
//   offline {on}        the network cut off (or back) for the page and its
//       worker (Chromium)
//   devtools {method, params}     a command of the DevTools protocol for the
//       page, its result (Chromium)
//   install {manifestId}     installs the page (opened with profile) as an
//       app and opens it; the commands go to the app's window (Chromium)
//   screenshot          what the window shows, a PNG at the device's
//       pixels, base64
//   quit
const readline = require('readline');

// Runs in the page before its own scripts (or, where the engine cannot,
// in a copy of the page before them): the notes above, and the wall clock
// fixed where asked.
function instrument(now) {
  if (now !== null) {
    const realDate = Date;
    globalThis.Date = class extends realDate {
      constructor(...values) { super(...(values.length ? values : [now])); }
      static now() { return now; }
    };
  }
  const noted = { keys: [], puts: [], timers: 0, errors: [], refused: [], shown: [] };
  globalThis.__zorvanta = noted;
  document.addEventListener('securitypolicyviolation',
    (event) => noted.refused.push(event.effectiveDirective + ' ' + event.blockedURI), true);
  window.addEventListener('keydown', (event) => noted.keys.push(event.timeStamp), true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...values) {
    put.apply(this, values);
    if (this.canvas.id === 'screen') noted.puts.push(performance.now());
  };
  // While noted.holding, a timer that comes due waits, as a browser that
  // holds a hidden page's timers makes it wait, until release().
  const setTimer = window.setTimeout, held = [];
  window.setTimeout = function(callback, ...values) {
    noted.timers += 1;
    const run = typeof callback !== 'function' ? callback : function(...given) {
      if (noted.holding) held.push(() => callback.apply(this, given));
      else callback.apply(this, given);
    };
    return setTimer.call(this, run, ...values);
  };
  noted.holding = false;
  globalThis.__zorvantaRelease = () => {
    noted.holding = false;
    for (const run of held.splice(0)) run();
  };
  document.addEventListener('visibilitychange', () => { if (!document.hidden) noted.shown.push(performance.now()); });
  window.addEventListener('error', (event) => noted.errors.push(String(event.message)));
  const consoleError = console.error;
  console.error = function(...values) {
    noted.errors.push(values.join(' '));
    consoleError.apply(this, values);
  };
}

// A canvas's pixels (the game's, or the shown one's), as the page reads them.
function readPixels([id, x, y, w, h]) {
  const pixels = document.getElementById(id).getContext('2d').getImageData(x, y, w, h).data;
  let text = '';
  for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
  return btoa(text);
}

const chromium = {
  launchOptions: {
    executablePath: '/usr/bin/chromium',
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-default-apps'],
  },
  async launch() {
    this.engine = require('playwright-core').chromium;
    this.browser = await this.engine.launch(this.launchOptions);
  },
  async open({ url, now, width, height, scale, touch, profile }) {
    await this.closePage();
    const options = { viewport: { width, height }, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch };
    let context;
    if (profile) {
      const fs = require('fs'), os = require('os'), path = require('path');
      this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvanta-profile-'));
      context = await this.engine.launchPersistentContext(this.profile, { ...this.launchOptions, ...options });
    } else {
      context = await this.browser.newContext(options);
    }
    await context.addInitScript(instrument, now);
    await this.attach(context.pages()[0] || await context.newPage());
    await this.page.goto(url, { waitUntil: 'load' });
    return { fixed: now !== null };
  },
  // The page the commands go to.
  async attach(page) {
    this.page = page;
    page.on('pageerror', (error) => page.evaluate((e) => globalThis.__zorvanta.errors.push(e), String(error)));
    this.cdp = await page.context().newCDPSession(page);
  },
  // Installs the page as an app, as a player does from the browser's
  // menu, and opens it: the commands go to the app's window from then on.
  async install(manifestId) {
    await this.devtools('PWA.install', { manifestId });
    const [app] = await Promise.all([this.page.context().waitForEvent('page'),
                                     this.devtools('PWA.launch', { manifestId })]);
    await app.waitForLoadState('load');
    await this.attach(app);
  },
  async keys(names) {
    for (const name of names) await this.page.keyboard.press(name);
  },
  async type(text) {
    const sent = [];
    for (const c of text) {
      const fields = { key: c, code: '', text: c, unmodifiedText: c, modifiers: 0 };
      sent.push(this.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...fields }));
      sent.push(this.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...fields }));
    }
    await Promise.all(sent);
  },
  async tap(selector) { await this.page.tap(selector); },
  // As a zoom does: the window keeps its device pixels, the page gets
  // another number of CSS pixels.
  async ratio(scale) {
    const [width, height, ratio] = await this.page.evaluate(
      () => [window.innerWidth, window.innerHeight, window.devicePixelRatio]);
    await this.cdp.send('Emulation.setDeviceMetricsOverride', {
      width: Math.round(width * ratio / scale), height: Math.round(height * ratio / scale),
      deviceScaleFactor: scale, mobile: false });
  },
  // The last page's context, and its profile where it had one.
  async closePage() {
    if (this.page) await this.page.context().close();
    if (this.profile) require('fs').rmSync(this.profile, { recursive: true, force: true });
    this.page = this.profile = null;
  },
  async evaluate(expression, argument) { return await this.page.evaluate(expression, argument); },
  async reload() { await this.page.reload({ waitUntil: 'load' }); },
  async go(url) { await this.page.goto(url, { waitUntil: 'load' }); },
  async offline(on) { await this.page.context().setOffline(on); },
  async devtools(method, params) { return await this.cdp.send(method, params); },
  async screenshot() { return (await this.page.screenshot({ scale: 'device' })).toString('base64'); },
  async quit() {
    await this.closePage();
    await this.browser.close();
  },
};

const firefox = {
  async launch() {
    const puppeteer = require('puppeteer-core');
    this.browser = await puppeteer.launch({
      browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
      extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false, 'app.update.enabled': false,
                           'network.captive-portal-service.enabled': false },
    });
  },
  async open({ url, now, width, height, scale }) {
    if (this.page) await this.page.close();
    this.page = await this.browser.newPage();
    await this.page.setViewport({ width, height, deviceScaleFactor: scale });
    this.page.on('pageerror', (error) => this.page.evaluate((e) => globalThis.__zorvanta.errors.push(e), String(error)));
    await this.page.evaluateOnNewDocument(instrument, now);
    await this.page.goto(url, { waitUntil: 'load' });
    return { fixed: now !== null };
  },
  // Puppeteer presses one key at a time: the modifiers held around it.
  async keys(names) {
    const keyboard = this.page.keyboard;
    for (const name of names) {
      const keys = name === '+' ? ['+'] : name.split('+');
      const key = keys.pop();
      for (const modifier of keys) await keyboard.down(modifier);
      await keyboard.press(key);
      for (const modifier of keys.reverse()) await keyboard.up(modifier);
    }
  },
  async type(text) {
    for (const c of text) await this.page.keyboard.press(c);
  },
  async tap(selector) { await this.page.tap(selector); },
  async hide() {
    this.cover = await this.browser.newPage();
    await this.cover.bringToFront();
  },
  async show() {
    await this.page.bringToFront();
    await this.cover.close();
    this.cover = null;
  },
  async evaluate(expression, argument) { return await this.page.evaluate(expression, argument); },
  async reload() { await this.page.reload({ waitUntil: 'load' }); },
  async screenshot() { return await this.page.screenshot({ encoding: 'base64' }); },
  async quit() { await this.browser.close(); },
};

// Classic WebDriver has no script that runs before a page's own: a page
// from a file is opened as a copy of itself with the notes' script first,
// and one from a server through a proxy of the bridge's own, which puts the
// script first in every HTML page it passes on to be shown. The page's policy lets that
// script run too, by its hash; the rest of the policy stands.
function withNotes(html, now) {
  const script = `(${instrument})(${JSON.stringify(now)});`;
  const hash = require('crypto').createHash('sha256').update(script).digest('base64');
  return html.replace('<head>', `<head><script>${script}</script>`)
             .replace('script-src ', `script-src 'sha256-${hash}' `);
}

const webkit = {
  async launch() {
    const { Builder, Capabilities, Key } = require('selenium-webdriver');
    const { DriverService } = require('selenium-webdriver/remote');
    const portprober = require('selenium-webdriver/net/portprober');
    const port = await portprober.findFreePort();
    // What the driver, MiniBrowser and its web processes say, kept for a
    // page lost during a script.
    const fs = require('fs'), os = require('os'), path = require('path');
    this.logFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvanta-webkit-'));
    this.log = path.join(this.logFolder, 'webkit.log');
    // Open until the driver has started: the driver is given the descriptor
    // only as it starts, and one closed before then names another file by
    // that time (a pipe nobody reads: what WebKit said was lost).
    const log = fs.openSync(this.log, 'a');
    this.service = new DriverService('/usr/bin/WebKitWebDriver',
      { hostname: '127.0.0.1', port, args: ['--host=127.0.0.1', '--port=' + port], stdio: ['ignore', log, log] });
    const capabilities = new Capabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': {
        binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', args: ['--automation'] },
    });
    const address = await this.service.start().finally(() => fs.closeSync(log));
    this.driver = await new Builder().usingServer(address).withCapabilities(capabilities).build();
    this.Key = Key;
  },
  async open({ url, now, width, height }) {
    await this.driver.manage().window().setRect({ width, height });
    await this.closeCopies();
    await this.driver.get(url.startsWith('file:') ? this.copy(url, now) : await this.proxy(url, now));
    return { fixed: now !== null };
  },
  copy(url, now) {
    const fs = require('fs'), os = require('os'), path = require('path');
    this.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvanta-page-'));
    const copy = path.join(this.folder, 'index.html');
    fs.writeFileSync(copy, withNotes(fs.readFileSync(new URL(url), 'utf8'), now));
    return 'file://' + copy;
  },
  // The proxy's address for the page at url: the same paths, every HTML
  // page with the notes first, everything else as the server gives it.
  async proxy(url, now) {
    const http = require('http');
    const target = new URL(url);
    this.proxyServer = http.createServer(async (request, response) => {
      try {
        const answer = await fetch(target.origin + request.url, { headers: { accept: request.headers.accept || '*/*' } });
        const type = answer.headers.get('content-type') || '';
        let body = Buffer.from(await answer.arrayBuffer());
        // A page's worker fetching the page for its cache gets it as it is.
        const destination = request.headers['sec-fetch-dest'] || 'document';
        if (type.startsWith('text/html') && destination === 'document') {
          body = Buffer.from(withNotes(body.toString('utf8'), now));
        }
        const headers = {};
        answer.headers.forEach((value, name) => {
          if (!['content-length', 'content-encoding', 'transfer-encoding', 'connection'].includes(name)) headers[name] = value;
        });
        response.writeHead(answer.status, headers);
        response.end(body);
      } catch (error) {
        response.writeHead(502);
        response.end(String(error));
      }
    });
    await new Promise((resolve) => this.proxyServer.listen(0, '127.0.0.1', resolve));
    return `http://127.0.0.1:${this.proxyServer.address().port}${target.pathname}${target.search}`;
  },
  // The last page's copy and proxy, which the next page or the end replaces.
  async closeCopies() {
    if (this.folder) require('fs').rmSync(this.folder, { recursive: true, force: true });
    if (this.proxyServer) {
      this.proxyServer.closeAllConnections();
      await new Promise((resolve) => this.proxyServer.close(resolve));
    }
    this.folder = this.proxyServer = null;
  },
  keyValue(name) {
    const named = { ArrowUp: this.Key.ARROW_UP, ArrowDown: this.Key.ARROW_DOWN, Shift: this.Key.SHIFT,
                    Alt: this.Key.ALT, Control: this.Key.CONTROL, Enter: this.Key.ENTER, Space: this.Key.SPACE };
    return named[name] || (name.startsWith('Key') ? name.slice(3).toLowerCase() : name);
  },
  async keys(names) {
    let actions = this.driver.actions();
    for (const name of names) {
      const keys = name === '+' ? ['+'] : name.split('+').map((k) => this.keyValue(k));
      for (const k of keys) actions = actions.keyDown(k);
      for (const k of keys.reverse()) actions = actions.keyUp(k);
    }
    await actions.perform();
  },
  async type(text) {
    let actions = this.driver.actions();
    for (const c of text) actions = actions.keyDown(c).keyUp(c);
    await actions.perform();
  },
  async tap() { throw new Error('no touch screen in WebKitGTK\'s WebDriver'); },
  // The expression's value, or its error: a promise that fails fails the
  // command at once (not at the driver's script time-out). WebKitWebDriver
  // says it "could not parse" the result of a script whose page's web
  // process ended before it answered, or gives an error with no message at
  // all: said so.
  async evaluate(expression, argument) {
    const body = typeof expression === 'function' ? `return (${expression})(arguments[0]);`
                                                  : `return (${expression});`;
    let outcome;
    try {
      outcome = await this.driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         new Promise((resolve) => resolve((function() { ${body} })(arguments[0])))
           .then((value) => done({ value }), (error) => done({ error: String(error) }));`,
        argument);
    } catch (error) {
      const lost = !error.message || /Could not parse script result/.test(error.message);
      if (error.name === 'WebDriverError' && lost) {
        const said = require('fs').readFileSync(this.log, 'utf8').split('\n').slice(-20).join('\n');
        throw new Error(`WebKit lost the page during the script: its web process ended` +
                        ` (${error.name}: ${error.message}); what WebKit said last:\n${said}`);
      }
      throw error;
    }
    if ('error' in outcome) throw new Error(outcome.error);
    return outcome.value;
  },
  async reload() { await this.driver.navigate().refresh(); },
  async screenshot() { return await this.driver.takeScreenshot(); },
  async quit() {
    await this.driver.quit();
    await this.service.kill();
    await this.closeCopies();
    require('fs').rmSync(this.logFolder, { recursive: true, force: true });
  },
};

async function main() {
  const engine = { chromium, firefox, webkit }[process.argv[2]];
  if (!engine) throw new Error('usage: browser.js chromium|firefox|webkit');
  await engine.launch();
  const commands = {
    open: (c) => engine.open({ url: c.url, now: c.now ?? null, width: c.width || 900, height: c.height || 720,
                               scale: c.scale || 1, touch: Boolean(c.touch), profile: Boolean(c.profile) }),
    noted: async () => {
      const noted = await engine.evaluate(() => globalThis.__zorvanta || null);
      if (!noted) throw new Error('the page carries no notes: its errors and timers cannot be known');
      return noted;
    },
    keys: async (c) => { await engine.keys(c.names); return {}; },
    type: async (c) => { await engine.type(c.text); return {}; },
    tap: async (c) => { await engine.tap(c.selector); return {}; },
    ratio: async (c) => { await engine.ratio(c.scale); return {}; },
    pixels: async (c) => ({
      data: await engine.evaluate(readPixels, [c.canvas || 'screen', c.x0, c.y0, c.x1 - c.x0 + 1, c.y1 - c.y0 + 1]) }),
    evaluate: async (c) => ({ value: await engine.evaluate(c.expression) }),
    reload: async () => { await engine.reload(); return {}; },
    hide: async () => {
      if (!engine.hide) throw new Error('this engine\'s driver cannot hide a page');
      await engine.hide();
      return {};
    },
    show: async () => { await engine.show(); return {}; },
    go: async (c) => {
      if (!engine.go) throw new Error('this engine\'s driver cannot visit another address in the page');
      await engine.go(c.url);
      return {};
    },
    offline: async (c) => {
      if (!engine.offline) throw new Error('this engine\'s driver cannot cut the network');
      await engine.offline(c.on);
      return {};
    },
    install: async (c) => {
      if (!engine.install) throw new Error('this engine\'s driver cannot install a page');
      await engine.install(c.manifestId);
      return {};
    },
    devtools: async (c) => {
      if (!engine.devtools) throw new Error('no DevTools protocol in this engine\'s driver');
      return { value: await engine.devtools(c.method, c.params || {}) };
    },
    screenshot: async () => ({ data: await engine.screenshot() }),
  };
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    const command = JSON.parse(line);
    if (command.op === 'quit') break;
    let answer;
    try {
      answer = await commands[command.op](command);
    } catch (error) {
      answer = { error: String(error && error.stack || error) };
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
  }
  await engine.quit();
}

main().catch((error) => {
  process.stderr.write(String(error && error.stack || error) + '\n');
  process.exit(1);
});
