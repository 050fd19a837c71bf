// Drives Debian's Chromium, headless, for the web build's tests and
// benchmark (tests/browser.py): one JSON command a line on standard input,
// one JSON answer a line on standard output ({"error": ...} when a command
// fails). playwright-core never downloads a browser: it is given Debian's.
//
// Commands (op and its fields):
//   open {url, now, scale}  a new page of 900 x 720 at the device pixel
//       ratio scale (1 when left out), its wall clock standing at now (ms
//       since 1970; the real one when left out); answers once it loaded.
//       The page notes when each key press came (the event's timeStamp) and
//       when the canvas changed (performance.now() after each
//       putImageData), both on its monotonic clock
//   timings             those two lists, in milliseconds
//   keys {names}        presses each key in turn (Playwright's names)
//   key_events {events} sends each {key, code, text, modifiers} as a key
//       press of the keyboard, without waiting for one to be taken before
//       the next (a storm, or letters of another layout)
//   pixels {x0, y0, x1, y1}  the canvas's pixels x0..x1 by y0..y1, RGBA,
//       base64
//   evaluate {expression}    the expression's value in the page
//   screenshot {path, x, y, width, height}  the area of the page (CSS
//       pixels) at the page's device pixel ratio, as a PNG file
//   errors              what the page reported on its console as errors,
//       and its uncaught exceptions, so far
//   quit
const { chromium } = require('playwright-core');
const readline = require('readline');

const launchArguments = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-default-apps',
];

let browser = null;
let page = null;
let cdp = null;
const errors = [];

// The page's wall clock stands at the moment given, so that the seed the
// game takes from it is known. Its monotonic clock runs on.
function fixClock(now) {
  const realDate = Date;
  globalThis.Date = class extends realDate {
    constructor(...values) { super(...(values.length ? values : [now])); }
    static now() { return now; }
  };
}

// Notes, on the page's monotonic clock, when key presses come and when the
// canvas changes, without touching the game.
function noteTimings() {
  const noted = { keys: [], puts: [] };
  globalThis.__zorvantaTimings = noted;
  window.addEventListener('keydown', (event) => noted.keys.push(event.timeStamp), true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...values) {
    put.apply(this, values);
    noted.puts.push(performance.now());
  };
}

const commands = {
  async open({ url, now, scale }) {
    if (page) await page.context().close();
    const context = await browser.newContext({ viewport: { width: 900, height: 720 }, deviceScaleFactor: scale || 1 });
    page = await context.newPage();
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    page.on('pageerror', (error) => errors.push(String(error)));
    if (now !== undefined && now !== null) await page.addInitScript(fixClock, now);
    await page.addInitScript(noteTimings);
    cdp = await context.newCDPSession(page);
    await page.goto(url, { waitUntil: 'load' });
    return {};
  },

  async keys({ names }) {
    for (const name of names) await page.keyboard.press(name);
    return {};
  },

  async key_events({ events }) {
    const sent = [];
    for (const { key, code, text, modifiers } of events) {
      const fields = { key, code: code || '', text: text || '', unmodifiedText: text || '', modifiers: modifiers || 0 };
      sent.push(cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', ...fields }));
      sent.push(cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...fields }));
    }
    await Promise.all(sent);
    return {};
  },

  async pixels({ x0, y0, x1, y1 }) {
    const data = await page.evaluate(([x, y, w, h]) => {
      const pixels = document.getElementById('screen').getContext('2d').getImageData(x, y, w, h).data;
      let text = '';
      for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
      return btoa(text);
    }, [x0, y0, x1 - x0 + 1, y1 - y0 + 1]);
    return { data };
  },

  async evaluate({ expression }) {
    return { value: await page.evaluate(expression) };
  },

  async screenshot({ path, x, y, width, height }) {
    await page.screenshot({ path, clip: { x, y, width, height }, scale: 'device' });
    return {};
  },

  async timings() {
    return await page.evaluate(() => globalThis.__zorvantaTimings);
  },

  async errors() {
    return { errors };
  },
};

async function main() {
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: launchArguments });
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
  await browser.close();
}

main().catch((error) => {
  process.stderr.write(String(error && error.stack || error) + '\n');
  process.exit(1);
});
