// sound -- the page's sound in headless Chromium: the context runs from the first key and a shot is
// heard; offline renders of the same graph show the pan law, the reverb bus, and voices that wait
// for their buffer or their context.
'use strict';

const {describe, it, before, after} = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const {serveSite, launchChromium, kWeb} = require('./programs');

// The shot's file image, as the page's package holds it.
const kShotSize = fs.statSync(path.join(kWeb, 'Code/Projects/Quarnix/shot.wav')).size;

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// The page keeps its program's module to itself; the tests take it as the page makes it.
function keepModule() {
  Object.defineProperty(window, 'createQuarnix', {
    configurable: true,
    get() { return undefined; },
    set(factory) {
      Object.defineProperty(window, 'createQuarnix', {
        configurable: true,
        writable: true,
        value(options) {
          const made = factory(options);
          made.then((module) => { window.quarnixModuleForTests = module; });
          return made;
        },
      });
    },
  });
}

describe('sound', () => {
  let site, browser, page;
  before(async () => {
    site = await serveSite();
    browser = await launchChromium();
    page = await browser.newPage();
    page.problems = [];
    page.on('pageerror', (error) => page.problems.push(error.message));
    await page.evaluateOnNewDocument(keepModule);
    await page.goto(site.url + '?seed=7', {waitUntil: 'load'});
    await page.waitForFunction(() => window.quarnixModuleForTests && window.quarnix.screenText().length == 25,
                               {timeout: 10000});
  });
  after(async () => {
    if (browser)
      await browser.close();
    if (site)
      site.stop();
  });

  // Over a while, read every 20 ms: the largest master level, and the most voices seen sounding
  // a buffer of Size bytes (the file image it was made from).
  async function listen(milliseconds, size) {
    return page.evaluate(async (milliseconds, size) => {
      const module = window.quarnixModuleForTests;
      const q = module.quarnixAudio;
      let peak = 0, voices = 0;
      for (const end = performance.now() + milliseconds; performance.now() < end;) {
        peak = Math.max(peak, module.quarnixAudioLevel());
        const sized = (v) => v && v.source && q.buffers[v.want.buffer] && q.buffers[v.want.buffer].size === size;
        voices = Math.max(voices, q.voices.filter(sized).length);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      return {peak, voices};
    }, milliseconds, size);
  }

  it('runs the sound from the first key, and a shot is heard', async () => {
    const start = await page.evaluate(() => ({
      running: window.quarnixModuleForTests.quarnixAudioRunning(),
      asked: !document.getElementById('sound').hidden,
    }));
    assert.deepStrictEqual(start, {running: false, asked: true});
    assert.strictEqual((await listen(200)).peak, 0, 'nothing is heard before the first key');

    await page.keyboard.press('KeyX');   // no control: only the sound starts
    await page.waitForFunction(() => window.quarnixModuleForTests.quarnixAudioRunning(), {timeout: 5000});
    await page.waitForFunction(() => document.getElementById('sound').hidden, {timeout: 5000});

    // The wave's fanfare, started before the key, is heard from where it had got to; once it has
    // died away, a press of Space loads the shot, sounds it on a voice, and the master carries it.
    // Other sounds of the wave may load meanwhile: the shot is the buffer of shot.wav's size.
    await page.waitForFunction(() => window.quarnixModuleForTests.quarnixAudioLevel() < 0.1, {timeout: 5000});
    const shots = () => page.evaluate((size) => Object.values(window.quarnixModuleForTests.quarnixAudio.buffers)
                                                  .filter((b) => b.size === size).length, kShotSize);
    assert.strictEqual(await shots(), 0, 'no shot before Space');
    await page.keyboard.press('Space');
    const heard = await listen(300, kShotSize);
    assert.strictEqual(await shots(), 1, 'the shot is loaded');
    assert.strictEqual(heard.voices, 1, 'one voice sounds it');
    assert.ok(heard.peak > 0.2, `the shot peaks at ${heard.peak}`);
    assert.deepStrictEqual(page.problems, []);
  });

  // Renders through the graph the program uses, built on an offline context: voice 0 plays Samples
  // (mono, at Rate) with the given pan, on Bus (-1: none) with the given response. Both sides come
  // back as arrays.
  async function render(setup) {
    return page.evaluate(async (setup) => {
      const module = window.quarnixModuleForTests;
      const frames = Math.round(setup.seconds * setup.rate);
      const context = new OfflineAudioContext(2, frames, setup.rate);
      const q = module.quarnixMakeAudioGraph(context, 44100);
      q.canPlay = () => true;
      q.now = () => 0;
      const audio = context.createBuffer(1, setup.samples.length, setup.rate);
      audio.getChannelData(0).set(setup.samples);
      q.buffers[1] = {audio};
      q.voice(0).panner.pan.value = setup.pan;
      if (setup.bus >= 0) {
        q.setVoiceBus(0, setup.bus);
        q.setBusReverb(setup.bus, setup.dry, Float32Array.from(setup.left), Float32Array.from(setup.right));
      }
      q.startVoice(0, 1, false, 0);
      const rendered = await context.startRendering();
      return [Array.from(rendered.getChannelData(0)), Array.from(rendered.getChannelData(1))];
    }, setup);
  }
  const rms = (samples) => Math.sqrt(samples.reduce((sum, value) => sum + value * value, 0) / samples.length);

  // Constant power, as on Windows: gains cos and sin of (pan + 1) pi / 4 for a mono voice, which
  // keeps the ranges the OpenAL mixer's tests hold every mixer to.
  it('pans a mono voice with constant power', async () => {
    const tone = Array.from({length: 4410}, (_, i) => 0.5 * Math.sin(2 * Math.PI * 441 * i / 44100));
    const kCases = [[0, 0.99, 1.01], [0.5, 1.5, 1000], [-0.5, 0, 0.67], [1, 100, Infinity], [-1, 0, 0.01]];
    for (const [pan, minRatio, maxRatio] of kCases) {
      const [left, right] = await render({seconds: 0.1, rate: 44100, samples: tone, pan, bus: -1});
      const angle = (pan + 1) * Math.PI / 4;
      const full = rms(tone);
      assert.ok(Math.abs(rms(left) - full * Math.cos(angle)) < 0.002, `pan ${pan}: left ${rms(left)}`);
      assert.ok(Math.abs(rms(right) - full * Math.sin(angle)) < 0.002, `pan ${pan}: right ${rms(right)}`);
      const ratio = rms(left) > 1e-6 ? rms(right) / rms(left) : Infinity;
      assert.ok(ratio >= minRatio && ratio <= maxRatio, `pan ${pan}: right over left ${ratio}`);
    }
  });

  // A bus passes its voices at the dry level and through the response, unscaled: a click comes out
  // at once at the dry gain, and again where each side's response has its tap, at the tap's level;
  // on a context of another rate the response is resampled to land at the same time.
  it('runs a bus through its response at the dry level', async () => {
    const click = [1, ...new Array(99).fill(0)];
    const left = new Array(4411).fill(0), right = new Array(4411).fill(0);
    left[2205] = 0.25;   // 50 ms
    right[4410] = 0.5;   // 100 ms
    const centre = Math.SQRT1_2;
    for (const rate of [44100, 48000]) {
      const [outLeft, outRight] = await render({seconds: 0.15, rate, samples: click, pan: 0, bus: 2, dry: 0.5, left, right});
      const at = (seconds) => Math.round(seconds * rate);
      assert.ok(Math.abs(outLeft[0] - 0.5 * centre) < 1e-3, `${rate}: dry left ${outLeft[0]}`);
      assert.ok(Math.abs(outRight[0] - 0.5 * centre) < 1e-3, `${rate}: dry right ${outRight[0]}`);
      assert.ok(Math.abs(outLeft[at(0.05)] - 0.25 * centre) < 2e-3, `${rate}: left tap ${outLeft[at(0.05)]}`);
      assert.ok(Math.abs(outRight[at(0.1)] - 0.5 * centre) < 2e-3, `${rate}: right tap ${outRight[at(0.1)]}`);
      const stray = outLeft.reduce((most, value, i) => i > 2 && Math.abs(i - at(0.05)) > 2 ? Math.max(most, Math.abs(value)) : most, 0);
      assert.ok(stray < 1e-3, `${rate}: nothing else on the left (${stray})`);
    }
  });

  // A voice started while the context is held, or before its buffer is decoded, starts once both
  // are ready, from where it would be by then; a sound that would have ended meanwhile stays silent.
  it('starts waiting voices where they would be, or not at all', async () => {
    const result = await page.evaluate(async () => {
      const module = window.quarnixModuleForTests;
      const context = new OfflineAudioContext(2, 44100, 44100);
      const q = module.quarnixMakeAudioGraph(context, 44100);
      let held = true, clock = 0;
      q.canPlay = () => !held;
      q.now = () => clock;
      const started = [];
      const makeSource = context.createBufferSource.bind(context);
      context.createBufferSource = () => {
        const source = makeSource();
        const start = source.start.bind(source);
        source.start = (when, offset) => { started.push(Math.round(offset * 1000)); start(when, offset); };
        return source;
      };
      q.buffers[1] = {audio: context.createBuffer(1, 8820, 44100)};    // 0.2 s
      q.buffers[2] = {audio: context.createBuffer(1, 22050, 44100)};   // 0.5 s
      q.startVoice(0, 1, false, 0);       // would have ended
      q.startVoice(1, 1, true, 0.05);     // goes round to 0.1 s
      q.startVoice(2, 2, false, 0.1);     // would be at 0.35 s
      clock = 250;                        // the context runs 250 ms later
      held = false;
      q.playAll();
      const afterRunning = {started: started.slice(), waiting: q.voices.filter((v) => v.want && !v.source).length};

      // A buffer still decoding: the voice starts when it is ready.
      const wav = new Uint8Array(44 + 8820 * 2);
      const view = new DataView(wav.buffer);
      const text = (at, chars) => [...chars].forEach((c, i) => view.setUint8(at + i, c.charCodeAt(0)));
      text(0, 'RIFF'); view.setUint32(4, wav.length - 8, true); text(8, 'WAVEfmt ');
      view.setUint32(16, 16, true); view.setUint16(20, 1, true); view.setUint16(22, 1, true);
      view.setUint32(24, 44100, true); view.setUint32(28, 88200, true); view.setUint16(32, 2, true);
      view.setUint16(34, 16, true); text(36, 'data'); view.setUint32(40, 8820 * 2, true);
      started.length = 0;
      q.startVoice(3, 7, false, 0);
      clock = 310;
      q.createBuffer(7, wav.buffer);
      for (let i = 0; i < 100 && !q.voices[3].source; ++i)
        await new Promise((resolve) => setTimeout(resolve, 10));
      return {afterRunning, afterDecoding: started.slice()};
    });
    assert.deepStrictEqual(result.afterRunning, {started: [100, 350], waiting: 0});
    assert.deepStrictEqual(result.afterDecoding, [60]);
  });
});
