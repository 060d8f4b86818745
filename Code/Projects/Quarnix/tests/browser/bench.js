// bench -- the browser build's figures, measured side by side in one run:
//   main-thread time per frame of the page in headless Chromium at 60 frames a second, and the
//   canvas drawing's share of it; the frame rates the frame cap gives at 30, 45 and 60;
//   a headless frame of the Node program against the Linux program's on the same key script;
//   the first picture's time after the page started loading, from the local server;
//   the whole site's size gzipped.
// Usage (through tools/web.sh bench): node bench.js
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {kWeb, makeScratch, runProgram, wavesScript, serveSite, launchChromium} =
    require('./programs');

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// A page of its own in a browser or a browser context, once its first frame is shown.
async function openGame(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 700});
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.quarnix.screenText().length == 25, {timeout: 10000});
  return page;
}

// The page's main-thread task time and its frames over a few seconds of play.
async function measurePage(browser, url) {
  const page = await openGame(browser, url);
  const session = await page.target().createCDPSession();
  await session.send('Performance.enable');
  const taskSeconds = async () => (await session.send('Performance.getMetrics'))
                                      .metrics.find((metric) => metric.name == 'TaskDuration')
                                      .value;
  await sleep(500);
  const before = {
    task: await taskSeconds(),
    state: await page.evaluate(() => window.quarnix.state().frame),
    times: await page.evaluate(() => Object.assign({}, window.quarnix.times())),
    at: Date.now()
  };
  await page.keyboard.down('KeyQ');
  for (let shot = 0; shot < 20; ++shot) {
    await page.keyboard.press('Space');
    await sleep(150);
  }
  await page.keyboard.up('KeyQ');
  const after = {
    task: await taskSeconds(),
    state: await page.evaluate(() => window.quarnix.state().frame),
    times: await page.evaluate(() => Object.assign({}, window.quarnix.times())),
    at: Date.now()
  };
  await page.close();
  const frames = after.state - before.state;
  return {
    frames,
    fps: frames / ((after.at - before.at) / 1000),
    taskMilliseconds: (after.task - before.task) * 1000 / frames,
    drawMilliseconds: (after.times.drawMilliseconds - before.times.drawMilliseconds) /
        (after.times.frames - before.times.frames),
  };
}

// Wall time of a headless run, its start-up taken off by a one-frame run of the same program.
function headlessFrameMicroseconds(side, scratch, frames) {
  const time = (count) => {
    const started = process.hrtime.bigint();
    const result = runProgram(
        side, ['--headless', '--seed', '28', '--frames', String(count), '--keys', 'waves.keys'],
        scratch);
    if (result.status != 0)
      throw new Error(`${side}: ${result.output}`);
    return Number(process.hrtime.bigint() - started) / 1000;
  };
  return (time(frames) - time(1)) / (frames - 1);
}

async function main() {
  const site = await serveSite();
  const browser = await launchChromium();
  try {
    const play = await measurePage(browser, site.url + '?seed=7');
    console.log(
        `page at 60 fps: ${play.fps.toFixed(1)} frames/s, main thread ${
            play.taskMilliseconds.toFixed(2)} ms ` +
        `a frame (target 2), canvas drawing ${
            play.drawMilliseconds.toFixed(3)} ms (target under 0.5)`);

    for (const cap of [30, 45]) {
      const capped = await measurePage(browser, site.url + `?seed=7&fps=${cap}`);
      console.log(`frame cap ${cap}: ${capped.fps.toFixed(1)} frames/s`);
    }

    // Each load in a browser context of its own, whose cache is empty, and again in one that has
    // loaded the page before.
    const firstPicture = async (context) => {
      const page = await openGame(context, site.url + '?seed=7');
      const time = await page.evaluate(() => window.quarnix.times().firstFrame);
      await page.close();
      return time;
    };
    const cold = [], warm = [];
    for (let load = 0; load < 5; ++load) {
      const context = await browser.createBrowserContext();
      cold.push(await firstPicture(context));
      warm.push(await firstPicture(context));
      await context.close();
    }
    console.log(
        `first picture after the page starts loading: ${median(cold).toFixed(0)} ms with ` +
        `nothing cached, ${median(warm).toFixed(0)} ms cached, medians of 5 (target 1000)`);
  } finally {
    await browser.close();
    site.stop();
  }

  const scratch = makeScratch('bench');
  fs.writeFileSync(path.join(scratch, 'waves.keys'), wavesScript(30000));
  const ratios = [];
  let linux = 0, node = 0;
  for (let round = 0; round < 3; ++round) {
    linux = headlessFrameMicroseconds('linux', scratch, 30000);
    node = headlessFrameMicroseconds('node', scratch, 30000);
    ratios.push(node / linux);
  }
  console.log(
      `headless frame: Node ${node.toFixed(1)} us, Linux ${linux.toFixed(1)} us, ` +
      `ratio ${median(ratios).toFixed(2)} median of 3 (target 2)`);

  const site_dir = path.join(kWeb, 'site');
  let plain = 0, packed = 0;
  for (const file of fs.readdirSync(site_dir)) {
    const bytes = fs.readFileSync(path.join(site_dir, file));
    plain += bytes.length;
    packed += zlib.gzipSync(bytes, {level: 9}).length;
  }
  console.log(`site: ${(plain / 1024).toFixed(0)} KiB, gzipped ${
      (packed / 1024).toFixed(0)} KiB (target 1024)`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
