// nodeprogram -- the browser build's program under Node against the Linux build: the same seeds,
// fixed step and key scripts give the same game, and recordings play across the two, and across
// Node and the Windows program under Wine where tools/windows.sh has built it.
'use strict';

const {describe, it, before} = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const {kHasWindows, makeScratch, runProgram, wavesScript, compareStates} = require('./programs');

const kMixedKeys = path.resolve(__dirname, '../../../../../tools/windows/mixed.keys');

describe('Node program against Linux and Windows', () => {
  let scratch;
  before(() => {
    scratch = makeScratch('node');
    fs.writeFileSync(path.join(scratch, 'waves.keys'), wavesScript(30000));
    fs.copyFileSync(kMixedKeys, path.join(scratch, 'mixed.keys'));
    // A straight flight with a turn in it, on the game's default step.
    fs.writeFileSync(
        path.join(scratch, 'flight.keys'), '1 W down\n120 Q down\n180 Q up\n300 W up\n');
  });

  // Long runs through waves, deaths and restarts; the wasm build's sine and cosine may differ from
  // glibc's in the last bit, so numbers agree within 1e-3, and where the states are the same byte
  // for byte the pictures must be too.
  const kRuns = [
    {name: 'waves', seed: 28, frames: 30000, dt: null},
    {name: 'mixed', seed: 7, frames: 5000, dt: null},
    {name: 'flight', seed: 3, frames: 400, dt: '0.02'},
  ];
  for (const run of kRuns) {
    it(`agrees on ${run.name} (seed ${run.seed}, ${run.frames} frames)`, () => {
      const files = {};
      for (const side of ['linux', 'node']) {
        const args = [
          '--headless', '--seed', String(run.seed), '--frames', String(run.frames), '--keys',
          `${run.name}.keys`, '--state', `${run.name}.${side}.state`, '--screen',
          `${run.name}.${side}.screen`
        ];
        if (run.dt)
          args.push('--dt', run.dt);
        const result = runProgram(side, args, scratch);
        assert.strictEqual(result.status, 0, `${side}: ${result.output}`);
        files[side] = {
          state: path.join(scratch, `${run.name}.${side}.state`),
          screen: path.join(scratch, `${run.name}.${side}.screen`)
        };
      }
      assert.strictEqual(compareStates(files.linux.state, files.node.state), null);
      const linuxState = fs.readFileSync(files.linux.state, 'utf8');
      if (linuxState == fs.readFileSync(files.node.state, 'utf8'))
        assert.strictEqual(
            fs.readFileSync(files.node.screen, 'utf8'),
            fs.readFileSync(files.linux.screen, 'utf8'));
      if (run.name == 'waves')
        assert.ok(JSON.parse(linuxState).waveNumber > 1, 'the long run reached a later wave');
    });
  }

  // Each side records; the other plays the recording to its end, where the program itself checks
  // the state it reached against the one recorded. The Windows program takes part under Wine where
  // tools/windows.sh has built it.
  const kPairs = [['linux', 'node'], ['node', 'linux'], ['windows', 'node'], ['node', 'windows']];
  for (const [recorder, player] of kPairs) {
    const skip = (recorder == 'windows' || player == 'windows') && !kHasWindows &&
        'no Windows build (tools/windows.sh) or Wine';
    it(`plays a recording made by ${recorder} under ${player}`, {skip}, () => {
      const recording = `${recorder}-for-${player}.qrpl`;
      const recorded = runProgram(
          recorder,
          [
            '--headless', '--seed', '7', '--frames', '5000', '--keys', 'mixed.keys', '--record',
            recording, '--state', `${recording}.recorded.state`
          ],
          scratch);
      assert.strictEqual(recorded.status, 0, recorded.output);
      const played = runProgram(
          player, ['--headless', '--replay', recording, '--state', `${recording}.replayed.state`],
          scratch);
      assert.strictEqual(played.status, 0, played.output);
      assert.strictEqual(
          fs.readFileSync(path.join(scratch, `${recording}.replayed.state`), 'utf8'),
          fs.readFileSync(path.join(scratch, `${recording}.recorded.state`), 'utf8'));
    });
  }

  // What the Node program cannot do is refused with its reason before anything runs.
  const kRefusals = [
    {args: ['--frames', '1'], status: 1, says: 'quarnix: no page to show the game in'},
    {
      args: ['--headless', '--frames', '1', '--audio-wav', 'mix.wav'],
      status: 2,
      says: 'quarnix: --audio-wav is not available on this platform'
    },
  ];
  for (const refusal of kRefusals) {
    it(`refuses ${refusal.args.join(' ')}`, () => {
      const result = runProgram('node', refusal.args, scratch);
      assert.strictEqual(result.status, refusal.status, result.output);
      assert.ok(result.output.startsWith(refusal.says), result.output);
    });
  }
});
