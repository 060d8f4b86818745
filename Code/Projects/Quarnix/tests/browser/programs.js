// programs -- the programs the browser tier runs: the Linux build, the Node program of the browser
// build, and the static site served as tools/web.sh serves it; with the key scripts they share.
'use strict';

const {spawn, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const kRoot = path.resolve(__dirname, '../../../../..');
const kLinux = process.env.QUARNIX_LINUX || path.join(kRoot, 'build/Code/Projects/Quarnix/quarnix');
const kWeb = process.env.QUARNIX_WEB || path.join(kRoot, 'build-web');
const kNodeProgram = path.join(kWeb, 'node', 'quarnix.js');
// The Windows program of tools/windows.sh and Wine, when both are there.
const kWindowsBuild = process.env.QUARNIX_WINDOWS || path.join(kRoot, 'build-windows');
const kWindowsProgram = path.join(kWindowsBuild, 'Code/Projects/Quarnix/quarnix.exe');
const kWine = '/usr/lib/wine/wine64';
const kHasWindows = fs.existsSync(kWindowsProgram) && fs.existsSync(kWine);

// A folder of its own for a test's files, with the Linux build's sounds in it (both programs look
// for them in the working directory first, so both hear the same files).
function makeScratch(name) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), `quarnix-${name}-`));
  const sounds = path.dirname(kLinux);
  for (const file of fs.readdirSync(sounds))
    if (file.endsWith('.wav'))
      fs.copyFileSync(path.join(sounds, file), path.join(folder, file));
  return folder;
}

// Runs one side ('linux', 'node' or 'windows', under Wine with the Windows build's own prefix) in a
// folder; its exit status and what it said.
function runProgram(side, args, cwd) {
  const commands = {
    linux: [kLinux, args],
    node: [process.execPath, [kNodeProgram, ...args]],
    windows: [kWine, [kWindowsProgram, ...args]],
  };
  const [command, commandArgs] = commands[side];
  const env = Object.assign(
      {}, process.env, {WINEPREFIX: path.join(kWindowsBuild, 'wine'), WINEDEBUG: '-all'});
  const result = spawnSync(command, commandArgs, {cwd, env, encoding: 'utf8', timeout: 300000});
  return {status: result.status, output: (result.stdout || '') + (result.stderr || '')};
}

// Several waves: turning and firing for FRAMES frames, Enter every 900 frames to start again after
// a death.
function wavesScript(frames) {
  const lines = ['1 Q down'];
  for (let frame = 2; frame < frames; frame += 6) {
    lines.push(`${frame} SPACE down`, `${frame + 3} SPACE up`);
    if ((frame - 2) % 900 == 0)
      lines.push(`${frame} ENTER down`, `${frame + 1} ENTER up`);
  }
  return lines.join('\n') + '\n';
}

// Compares two --state files: every number within the tolerance, everything else equal. The text
// of the first difference, or null.
function compareStates(fileA, fileB) {
  const result = spawnSync(
      'python3', [path.join(kRoot, 'tools/windows/comparestate.py'), fileA, fileB],
      {encoding: 'utf8'});
  return result.status == 0 ? null : (result.stdout + result.stderr).trim();
}

// The site served by tools/web.sh serve on a free port; resolves to {url, stop}.
function serveSite() {
  return new Promise((resolve, reject) => {
    const port = 20000 + Math.floor(Math.random() * 20000);
    const server = spawn(
        path.join(kRoot, 'tools/web.sh'), ['serve', String(port)],
        {stdio: ['ignore', 'pipe', 'pipe'], detached: true});
    let said = '';
    let answered = false;
    const onOutput = (chunk) => {
      said += chunk;
      const found = /Open (http:\/\/127\.0\.0\.1:\d+\/)/.exec(said);
      if (!found || answered)
        return;
      answered = true;
      // The server listens a moment after the line is printed: it is asked until it answers.
      const site = {url: found[1], stop: () => process.kill(-server.pid)};
      const ask = (triesLeft) => {
        http.get(site.url, (response) => {
              response.resume();
              resolve(site);
            }).on('error', (error) => {
          if (triesLeft > 0)
            setTimeout(() => ask(triesLeft - 1), 100);
          else
            reject(error);
        });
      };
      ask(50);
    };
    server.stdout.on('data', onOutput);
    server.stderr.on('data', onOutput);
    server.on('exit', (code) => reject(new Error(`the server ended (${code}): ${said}`)));
  });
}

// Headless Chromium from PATH or QUARNIX_CHROMIUM. Without the background-networking flags it
// tries the network at every start; as root it starts only without its sandbox.
async function launchChromium() {
  const puppeteer = require('puppeteer-core');
  const which = spawnSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'});
  const executablePath = process.env.QUARNIX_CHROMIUM || which.stdout.trim();
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'
  ];
  if (process.getuid && process.getuid() === 0)
    args.push('--no-sandbox');
  return puppeteer.launch({executablePath, headless: true, args});
}

module.exports = {
  kHasWindows,
  kLinux,
  kWeb,
  kNodeProgram,
  makeScratch,
  runProgram,
  wavesScript,
  compareStates,
  serveSite,
  launchChromium
};
