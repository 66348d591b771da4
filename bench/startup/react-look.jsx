// The floor of Velmo's first screen as a React page: the default wallpaper
// under its 40 % veil and a clock-sized MM:SS rewritten each second, drawn by
// React and nothing else (no router, no styles library, no animation library).
// Bundled by bench/startup.sh and served by `bare-window --react`.
import { useEffect, useState } from "react";
import { createRoot } from "react-dom/client";

const two = (n) => String(n).padStart(2, "0");

function Clock() {
  const [seconds, setSeconds] = useState(0);
  useEffect(() => {
    const start = Date.now();
    const id = setInterval(() => setSeconds(Math.floor((Date.now() - start) / 1000)), 1000);
    return () => clearInterval(id);
  }, []);
  return (
    <div style={{ font: "600 22vw/1 monospace", textShadow: "0 25px 25px rgb(0 0 0 / 0.15)" }}>
      {two(Math.floor(seconds / 60))}:{two(seconds % 60)}
    </div>
  );
}

function Look() {
  return (
    <>
      <div style={{ position: "fixed", inset: 0, zIndex: -1, background: "url('/wallpaper.jpg') center/cover" }}>
        <div style={{ position: "absolute", inset: 0, background: "rgb(0 0 0 / 0.4)" }} />
      </div>
      <div style={{ color: "#fff", height: "100vh", display: "grid", placeItems: "center" }}>
        <Clock />
      </div>
    </>
  );
}

createRoot(document.getElementById("root")).render(<Look />);
