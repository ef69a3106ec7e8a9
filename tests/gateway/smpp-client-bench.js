// The same submits as the gateway benchmark, through the npm "smpp" client:
// bind as a transmitter, submit to <count> numbers with <window> requests in
// flight, unbind. Prints the milliseconds from connect to the unbind answer.
// Usage: node smpp-client-bench.js <port> <count> [window]
'use strict';
const smpp = require('smpp');

const port = Number(process.argv[2]);
const count = Number(process.argv[3]);
const window = Number(process.argv[4] || 10);
const started = process.hrtime.bigint();
let next = 0, answered = 0, refused = 0;

const session = smpp.connect({url: `smpp://127.0.0.1:${port}`, auto_enquire_link_period: 0}, () => {
    session.bind_transmitter({system_id: 'lumora', password: 'secret', interface_version: 0x34}, (pdu) => {
        if (pdu.command_status !== 0) {
            console.error('bind refused', pdu.command_status);
            process.exit(2);
        }
        for (let i = 0; i < window; ++i)
            submitNext();
    });
});
session.on('error', (e) => { console.error(e.message); process.exit(2); });

function submitNext() {
    if (next >= count)
        return;
    const destination = '04' + String(10000000 + next++);
    session.submit_sm({source_addr: '358401234567', destination_addr: destination, short_message: 'Hei kaikki'},
                      (pdu) => {
                          if (pdu.command_status !== 0)
                              ++refused;
                          if (++answered === count)
                              session.unbind(() => finish());
                          else
                              submitNext();
                      });
}

function finish() {
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    console.log(JSON.stringify({ms, refused}));
    session.close();
    process.exit(refused ? 1 : 0);
}
