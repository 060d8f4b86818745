// page -- the served site in headless Chromium: the picture, real key events, focus, the end of
// the program, the page's settings and the recordings it hands out and takes.
'use strict';

const {describe, it, before, after} = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const {kWeb, makeScratch, runProgram, compareStates, serveSite, launchChromium} =
    require('./programs');

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

describe('page', () => {
  let site, browser, scratch;
  before(async () => {
    scratch = makeScratch('page');
    site = await serveSite();
    browser = await launchChromium();
  });
  after(async () => {
    if (browser)
      await browser.close();
    if (site)
      site.stop();
  });

  // A page of its own on the site with the given address settings, once its first frame is shown.
  async function openGame(settings) {
    const page = await browser.newPage();
    await page.setViewport({width: 1000, height: 700});
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(site.url + (settings || ''), {waitUntil: 'load'});
    await page.waitForFunction(() => window.quarnix.screenText().length == 25, {timeout: 10000});
    page.problems = problems;
    return page;
  }
  const state = (page) => page.evaluate(() => window.quarnix.state());

  // The file the page's download link hands out.
  async function downloadRecording(page) {
    return Buffer.from(await page.evaluate(async () => {
      const response = await fetch(document.getElementById('download').href);
      return Array.from(new Uint8Array(await response.arrayBuffer()));
    }));
  }

  it('shows the heads-up rows where they belong in the first frame', async () => {
    const page = await openGame('?seed=7');
    const rows = await page.evaluate(() => window.quarnix.screenText());
    const kLines = [
      [20, 23, 'WASD/Arrow Keys: Move   Space: Fire'], [21, 16, 'POWER'], [21, 36, 'Wave: 1'],
      [21, 59, 'SPREAD'], [22, 32, 'Press Esc to end.'],
      [24, 18, 'Quarnix - hold the plain against the raiders']
    ];
    for (const [row, column, text] of kLines)
      assert.strictEqual(rows[row].substr(column, text.length), text, `row ${row}: ${rows[row]}`);
    // Nothing to download before a run has ended.
    assert.strictEqual(
        await page.$eval('#download', (link) => getComputedStyle(link).display), 'none');
    await page.screenshot({path: path.join(kWeb, 'browser.png')});
    assert.deepStrictEqual(page.problems, []);
    await page.close();
  });

  it('moves the player about 1.75 units while W is held 500 ms', async () => {
    const page = await openGame('?seed=7');
    const start = (await state(page)).player.location;
    await page.keyboard.down('KeyW');
    await sleep(500);
    await page.keyboard.up('KeyW');
    await sleep(100);
    const end = (await state(page)).player.location;
    const distance = Math.hypot(end[0] - start[0], end[1] - start[1]);
    assert.ok(Math.abs(distance - 1.75) < 0.2, `moved ${distance}`);
    await page.close();
  });

  // The release of Q goes to the other tab: losing focus lets go of it, so the player turns no more
  // once the game's page is in front again.
  it('stops turning when another tab comes to the front while Q is held', async () => {
    const page = await openGame('?seed=7');
    await page.keyboard.down('KeyQ');
    await sleep(300);
    const turned = (await state(page)).player.orientation[2];
    assert.ok(turned > 0.1, `turned ${turned}`);
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(200);
    await page.bringToFront();
    await sleep(100);
    const back = (await state(page)).player.orientation[2];
    await sleep(300);
    assert.strictEqual((await state(page)).player.orientation[2], back);
    await page.keyboard.up('KeyQ');
    await other.close();
    await page.close();
  });

  it('fires with Ctrl alone', async () => {
    const page = await openGame('?seed=7');
    await page.keyboard.down('ControlLeft');
    await sleep(100);
    await page.keyboard.up('ControlLeft');
    const shots = (await state(page)).shots;
    assert.ok(shots.some((shot) => shot.owner == 'player'), JSON.stringify(shots));
    await page.close();
  });

  // A game of more than a second counts: at its end the page lists the result, and the best
  // results stay in the page's local storage for the next run.
  it('keeps the best results in the page\'s storage', async () => {
    const page = await openGame('?seed=7');
    await page.evaluate(() => localStorage.removeItem('quarnix/best'));
    await sleep(1300);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !window.quarnix.running(), {timeout: 5000});
    const kept = await page.evaluate(() => localStorage.getItem('quarnix/best'));
    assert.ok(kept && kept.length > 0, `kept: ${kept}`);
    assert.notStrictEqual(await page.$eval('#messages', (messages) => messages.textContent), '');
    await page.close();
  });

  // A press and its release that both come between two frames still read down for one frame:
  // the tap fires one volley.
  it('fires on a tap shorter than a frame', async () => {
    const page = await openGame('?seed=7');
    const shots =
        await page.evaluate(() => new Promise((resolve) => {
                              requestAnimationFrame(() => {
                                for (const type of ['keydown', 'keyup'])
                                  window.dispatchEvent(new KeyboardEvent(type, {code: 'Space'}));
                                setTimeout(() => resolve(window.quarnix.state().shots), 200);
                              });
                            }));
    assert.ok(shots.some((shot) => shot.owner == 'player'), JSON.stringify(shots));
    await page.close();
  });

  // Escape ends the program; the page says so, keeps the end state and hands out the recording,
  // which the Linux build plays to the same end.
  it('ends on Escape and hands out a recording the Linux build plays', async () => {
    const page = await openGame('?seed=11');
    await page.keyboard.down('KeyW');
    await sleep(300);
    await page.keyboard.press('Space');
    await page.keyboard.up('KeyW');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !window.quarnix.running(), {timeout: 5000});
    assert.strictEqual(await page.$eval('#ended', (box) => box.hidden), false);
    assert.strictEqual(
        await page.$eval('#ended-text', (text) => text.textContent), 'The program has ended.');
    const ended = await state(page);
    fs.writeFileSync(path.join(scratch, 'page.qrpl'), await downloadRecording(page));
    const played = runProgram(
        'linux', ['--headless', '--replay', 'page.qrpl', '--state', 'page.state'], scratch);
    assert.strictEqual(played.status, 0, played.output);
    fs.writeFileSync(path.join(scratch, 'ended.state'), JSON.stringify(ended));
    assert.strictEqual(
        compareStates(path.join(scratch, 'page.state'), path.join(scratch, 'ended.state')), null);
    await page.close();
  });

  // The game's keys never reach the browser (Space and the arrows would scroll, Ctrl+S would save),
  // other keys do.
  it('keeps the game keys from the browser', async () => {
    const page = await openGame('?seed=7');
    await page.evaluate(() => {
      window.seen = [];
      window.addEventListener(
          'keydown', (event) => window.seen.push([event.code, event.defaultPrevented]));
    });
    for (const key of ['Space', 'ArrowUp', 'ArrowLeft', 'KeyS', 'KeyR'])
      await page.keyboard.press(key);
    assert.deepStrictEqual(
        await page.evaluate(() => window.seen),
        [['Space', true], ['ArrowUp', true], ['ArrowLeft', true], ['KeyS', true], ['KeyR', false]]);
    await page.close();
  });

  // Leaving the page while a game runs is asked about first; staying keeps the game going.
  it('asks before the page is left while a game runs', async () => {
    const page = await openGame('?seed=7');
    await page.keyboard.press('KeyW');  // a page may ask only after the user has acted on it
    const asked = new Promise((resolve) => page.once('dialog', (dialog) => {
      resolve(dialog.type());
      dialog.dismiss();
    }));
    await page.close({runBeforeUnload: true});
    assert.strictEqual(await asked, 'beforeunload');
    const frame = (await state(page)).frame;
    await sleep(200);
    assert.ok((await state(page)).frame > frame, 'the game goes on');
    assert.strictEqual(await page.evaluate(() => window.quarnix.running()), true);
    await page.close();
  });

  // A hidden page gets no frames, and its return is a pause: no recorded frame step holds the time
  // it was hidden.
  it('takes a hidden page as a pause, not a long step', async () => {
    const page = await openGame('?seed=7');
    await sleep(300);
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(1500);
    await page.bringToFront();
    await sleep(300);
    await other.close();
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !window.quarnix.running(), {timeout: 5000});
    const bytes = await downloadRecording(page);
    // The frame records: after the header (17 bytes and the version text), a float step, a key
    // count and the keys, up to the 20-byte trailer. The first frame counts start-up.
    const steps = [];
    for (let offset = 17 + bytes[16]; offset < bytes.length - 20;) {
      steps.push(bytes.readFloatLE(offset));
      offset += 6 + bytes.readUInt16LE(offset + 4);
    }
    assert.ok(steps.length > 20, `${steps.length} frames`);
    const longest = Math.max(...steps.slice(1));
    assert.ok(longest < 0.25, `a step of ${longest} s`);
    await page.close();
  });

  // The program's own help (--help-all), from the page's button, while the game goes on.
  it('shows the program\'s help', async () => {
    const page = await openGame('?seed=7');
    await page.click('#help-button');
    await page.waitForFunction(() => !document.getElementById('help').hidden, {timeout: 10000});
    const help = await page.$eval('#help', (text) => text.textContent);
    for (const option of ['--seed N', '--fps N', '--replay FILE'])
      assert.ok(help.includes(option), help);
    assert.strictEqual(await page.evaluate(() => window.quarnix.running()), true);
    // The picture makes room for the text beneath it, drawn anew to the smaller size.
    await sleep(100);
    const fit = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const room = document.getElementById('screen').getBoundingClientRect();
      return {pixels: canvas.height / devicePixelRatio, room: room.height};
    });
    assert.ok(fit.pixels <= fit.room, JSON.stringify(fit));
    await page.close();
  });

  // A headless run would hold the page for good: the page leaves the setting out and says so.
  it('leaves out ?headless', async () => {
    const page = await openGame('?headless&seed=7');
    assert.match(
        await page.$eval('#messages', (messages) => messages.textContent),
        /^\?headless: the page leaves it out/);
    assert.strictEqual(await page.evaluate(() => window.quarnix.running()), true);
    await page.close();
  });

  // What the program says when it cannot start is shown in the page, with its exit status.
  it('shows why the program did not start', async () => {
    const page = await browser.newPage();
    await page.goto(site.url + '?frames=many', {waitUntil: 'load'});
    await page.waitForFunction(() => !window.quarnix.running(), {timeout: 10000});
    assert.match(
        await page.$eval('#messages', (messages) => messages.textContent), /^quarnix: .*--frames/);
    assert.strictEqual(
        await page.$eval('#ended-text', (text) => text.textContent),
        'The program has ended (exit status 2).');
    await page.close();
  });

  // A recording made on Linux, opened in the page, plays to its recorded end there.
  it('plays a recording opened in the page', async () => {
    const recorded = runProgram(
        'linux',
        [
          '--headless', '--seed', '5', '--frames', '240', '--keys',
          path.resolve(__dirname, '../../../../../tools/windows/mixed.keys'), '--record',
          'linux.qrpl', '--state', 'linux.state'
        ],
        scratch);
    assert.strictEqual(recorded.status, 0, recorded.output);
    const page = await openGame('?seed=7');
    const input = await page.$('#open');
    await input.uploadFile(path.join(scratch, 'linux.qrpl'));
    await page.waitForFunction(
        () => !window.quarnix.running() && window.quarnix.state() &&
            window.quarnix.state().frame == 240,
        {timeout: 20000});
    assert.strictEqual(
        await page.$eval('#ended-text', (text) => text.textContent), 'The program has ended.');
    fs.writeFileSync(path.join(scratch, 'watched.state'), JSON.stringify(await state(page)));
    assert.strictEqual(
        compareStates(path.join(scratch, 'linux.state'), path.join(scratch, 'watched.state')),
        null);
    await page.close();
  });

  // The picture fits the window with the cells' aspect kept (twice as high as wide), each cell a
  // whole number of device pixels, so the text is drawn crisp at any size and pixel ratio.
  const kWindows = [[1000, 700, 1], [500, 900, 2], [1600, 500, 1.5]];
  for (const [width, height, ratio] of kWindows) {
    it(`fits a ${width} x ${height} window at pixel ratio ${ratio}`, async () => {
      const page = await browser.newPage();
      await page.setViewport({width, height, deviceScaleFactor: ratio});
      await page.goto(site.url + '?seed=7', {waitUntil: 'load'});
      await page.waitForFunction(() => window.quarnix.screenText().length == 25, {timeout: 10000});
      const layout = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const screen = document.getElementById('screen').getBoundingClientRect();
        const shown = canvas.getBoundingClientRect();
        return {
          pixels: [canvas.width, canvas.height],
          shown: [shown.width, shown.height],
          room: [screen.width, screen.height]
        };
      });
      const cellWidth = layout.pixels[0] / 80;
      assert.ok(Number.isInteger(cellWidth) && cellWidth > 0, JSON.stringify(layout));
      assert.strictEqual(layout.pixels[1], 2 * cellWidth * 25);
      assert.ok(Math.abs(layout.shown[0] * ratio - layout.pixels[0]) < 1, JSON.stringify(layout));
      assert.ok(
          layout.shown[0] <= layout.room[0] && layout.shown[1] <= layout.room[1],
          JSON.stringify(layout));
      // The largest cell that fits: one pixel more would not.
      const larger = cellWidth + 1;
      assert.ok(
          80 * larger > layout.room[0] * ratio || 50 * larger > layout.room[1] * ratio,
          JSON.stringify(layout));
      await page.close();
    });
  }

  // Moved to a screen of another pixel ratio (the window's size the same), the picture is laid
  // out again in the new device pixels.
  it('follows a change of the pixel ratio', async () => {
    const page = await openGame('?seed=7');
    const before = await page.evaluate(() => document.getElementById('canvas').width);
    await page.setViewport({width: 1000, height: 700, deviceScaleFactor: 2});
    await sleep(200);
    const after = await page.evaluate(() => document.getElementById('canvas').width);
    assert.ok(Math.abs(after - 2 * before) <= 80, `${before} then ${after} pixels wide`);
    await page.close();
  });

  // The palette setting of the address: the red background of "Press Esc to end." in each.
  const kPalettes = [['', [0xc5, 0x0f, 0x1f]], ['&palette=classic', [0x80, 0x00, 0x00]]];
  for (const [setting, red] of kPalettes) {
    it(`draws in the ${setting ? 'classic' : 'modern'} palette`, async () => {
      const page = await openGame('?seed=7' + setting);
      const pixel = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const cellWidth = canvas.width / 80;
        const cellHeight = canvas.height / 25;
        const data = canvas.getContext('2d')
                         .getImageData(32 * cellWidth + 1, 22 * cellHeight + 1, 1, 1)
                         .data;
        return [data[0], data[1], data[2]];
      });
      assert.deepStrictEqual(pixel, red);
      await page.close();
    });
  }
});
